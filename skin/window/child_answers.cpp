/*
 * Answers a skinned window's WM_CTLCOLOR* and WM_COMMAND messages for its child controls, only
 * when controls are skinned and a list alpha is set. Edits and statics get a pattern brush made
 * from edit_brush's bitmap; buttons and plain list boxes get the stock null brush. Either way the
 * text is drawn transparent in the child's stored colour. The brush and bitmap are owned by the
 * owner's control_backgrounds map, keyed by child, and their handles are also set as properties on
 * the child. A std::nullopt result leaves the message to the caller.
 */
#include "skin/window/child_answers.h"

#include "skin/window/background_snapshot.h"
#include "skin/window/skin_state.h"

namespace {

bool class_is(HWND window, const wchar_t* name) {
    // Class names longer than the 64-character buffer are cut short and do not match. The
    // comparison ignores case.
    wchar_t class_name[64] = L"";
    GetClassNameW(window, class_name, ARRAYSIZE(class_name));
    return lstrcmpiW(class_name, name) == 0;
}

bool translucent_controls() {
    const ControlSkinOptions& options = skin_state().options;
    return options.skin_controls && options.list_alpha_set;
}

COLORREF text_colour_of(HWND child) {
    // The text colour is stored on the child as an integer property.
    return static_cast<COLORREF>(int_property(child, skin_property::text_colour));
}

}  // namespace

std::optional<LRESULT> answer_transparent(WindowSkin& owner, HDC dc, HWND child) {
    UniqueBitmap bitmap = edit_brush(child);
    // With no skinned background behind the child, nothing is answered.
    if (!bitmap) return std::nullopt;
    SetTextColor(dc, text_colour_of(child));
    SetBkMode(dc, TRANSPARENT);
    ControlBackground& background = owner.control_backgrounds[child];
    // The old brush is released before the bitmap it was made from is replaced.
    background.brush.reset();
    background.bitmap = std::move(bitmap);
    background.brush.reset(CreatePatternBrush(background.bitmap.get()));
    // The properties hold the map's handles, which stay valid until the entry is replaced or
    // erased.
    SetPropW(child, skin_property::background_brush, background.brush.get());
    SetPropW(child, skin_property::background_bitmap, background.bitmap.get());
    return reinterpret_cast<LRESULT>(background.brush.get());
}

LRESULT answer_null_brush(WindowSkin& owner, HDC dc, HWND child) {
    SetTextColor(dc, text_colour_of(child));
    SetBkMode(dc, TRANSPARENT);
    // Erasing drops any earlier pattern brush and bitmap; the stock brush needs no owner.
    owner.control_backgrounds.erase(child);
    HGDIOBJ none = GetStockObject(NULL_BRUSH);
    SetPropW(child, skin_property::background_brush, none);
    SetPropW(child, skin_property::background_bitmap, nullptr);
    return reinterpret_cast<LRESULT>(none);
}

std::optional<LRESULT> answer_child_colour(WindowSkin& owner, UINT message, HDC dc, HWND child) {
    if (!translucent_controls() || !child) return std::nullopt;
    switch (message) {
    case WM_CTLCOLOREDIT:
        // The combo box answers for its own edit.
        if (class_is(GetParent(child), L"ComboBox")) return std::nullopt;
        [[fallthrough]];
    case WM_CTLCOLORSTATIC:
        // Statics, and edits not owned by a combo box, are answered only once the owner has a back
        // buffer to copy from.
        if (!owner.frame.back_buffer) return std::nullopt;
        return answer_transparent(owner, dc, child);
    case WM_CTLCOLORBTN: return answer_null_brush(owner, dc, child);
    case WM_CTLCOLORLISTBOX: {
        const LONG_PTR owner_drawn = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;
        // Owner-drawn list boxes and windows of other classes are left to the caller.
        if (!class_is(child, L"ListBox") || (GetWindowLongPtrW(child, GWL_STYLE) & owner_drawn)) return std::nullopt;
        return answer_null_brush(owner, dc, child);
    }
    default: return std::nullopt;
    }
}

void redraw_changed_child(WPARAM wparam, LPARAM lparam) {
    auto* child = reinterpret_cast<HWND>(lparam);
    if (!translucent_controls() || !child) return;
    const WORD code = HIWORD(wparam);
    // Only scrolling or text changes in edits, selection changes in list boxes, and selection or
    // focus loss in combo boxes trigger a redraw.
    const bool scrolled_or_changed =
        (class_is(child, L"Edit") && (code == EN_VSCROLL || code == EN_HSCROLL || code == EN_CHANGE || code == EN_UPDATE)) ||
        (class_is(child, L"ListBox") && (code == LBN_SELCHANGE || code == LBN_SELCANCEL)) ||
        (class_is(child, L"ComboBox") && (code == CBN_KILLFOCUS || code == CBN_SELCHANGE));
    if (scrolled_or_changed) InvalidateRect(child, nullptr, TRUE);
}

std::optional<LRESULT> answer_child_message(WindowSkin& owner, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND) redraw_changed_child(wparam, lparam);
    // For WM_COMMAND, the colour check that follows always returns std::nullopt, so the caller
    // still handles the command.
    return answer_child_colour(owner, message, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
}
