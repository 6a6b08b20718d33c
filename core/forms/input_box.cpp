#include "core/forms/input_box.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/platform/installed_fonts.h"
#include "core/text/utf16.h"

namespace {

constexpr WORD prompt_id = 100, edit_id = 101;

// Builds an in-memory dialog template: the header, then one item per control, each DWORD-aligned.
// Fields are written one by one, in the layout the dialog manager reads (packed, 2-byte words).
class DialogTemplate {
public:
    DialogTemplate(const std::wstring& title, const std::wstring& face, short width, short height) {
        append_dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
        append_dword(0);  // extended style
        count_offset_ = bytes_.size();
        append_word(0);  // items, counted as they are added
        for (short v : {short(0), short(0), width, height}) append_word(static_cast<WORD>(v));
        append_word(0);  // no menu
        append_word(0);  // the standard dialog class
        append_text(title);
        append_word(9);  // point size of the font
        append_text(face);
    }

    void add(WORD id, WORD class_atom, DWORD style, short x, short y, short width, short height,
             std::wstring_view text) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        append_dword(WS_CHILD | WS_VISIBLE | style);
        append_dword(0);  // extended style
        for (short v : {x, y, width, height}) append_word(static_cast<WORD>(v));
        append_word(id);
        append_word(0xFFFF);  // a predefined class follows as an atom
        append_word(class_atom);
        append_text(text);
        append_word(0);  // no creation data
        ++bytes_[count_offset_];
    }

    // The vector's storage is aligned for any scalar, so the template starts DWORD-aligned.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void append(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    void append_word(WORD w) { append(&w, sizeof w); }
    void append_dword(DWORD d) { append(&d, sizeof d); }
    void append_text(std::wstring_view text) {
        append(text.data(), text.size() * sizeof(wchar_t));
        append_word(0);
    }

    std::vector<uint8_t> bytes_;
    size_t count_offset_ = 0;
};

constexpr WORD button_atom = 0x0080, edit_atom = 0x0081, static_atom = 0x0082;
constexpr char dialog_face[] = "MS Shell Dlg";
constexpr char ok_caption[] = "确定", cancel_caption[] = "取消";

struct InputState {
    std::wstring initial;
    std::wstring entered;
};

INT_PTR CALLBACK input_box_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* state = reinterpret_cast<InputState*>(lparam);
        SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        HWND edit = GetDlgItem(dialog, edit_id);
        SetWindowTextW(edit, state->initial.c_str());
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SetForegroundWindow(dialog);
        SetFocus(edit);
        return FALSE;  // the focus is set
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            auto* state = reinterpret_cast<InputState*>(GetWindowLongPtrW(dialog, DWLP_USER));
            HWND edit = GetDlgItem(dialog, edit_id);
            std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
            text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
            state->entered = std::move(text);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default: break;
    }
    return FALSE;
}

}  // namespace

std::optional<std::string> input_box(HWND owner, const std::string& prompt, const std::string& title,
                                     const std::string& initial) {
    // The dialog draws every text of it, and what the user types, in its one font.
    const std::string face = readable_family(dialog_face, prompt + initial + ok_caption + cancel_caption);
    DialogTemplate layout(to_utf16(title), to_utf16(face), 220, 66);
    layout.add(prompt_id, static_atom, SS_LEFT, 7, 7, 206, 10, to_utf16(prompt));
    layout.add(edit_id, edit_atom, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 20, 206, 12, L"");
    layout.add(IDOK, button_atom, BS_DEFPUSHBUTTON | WS_TABSTOP, 109, 44, 50, 14, to_utf16(ok_caption));
    layout.add(IDCANCEL, button_atom, BS_PUSHBUTTON | WS_TABSTOP, 163, 44, 50, 14, to_utf16(cancel_caption));
    InputState state{to_utf16(initial), {}};
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), owner, input_box_proc,
                                             reinterpret_cast<LPARAM>(&state));
    if (result != IDOK) return std::nullopt;
    return to_utf8(state.entered);
}
