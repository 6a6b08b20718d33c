/*
 * Keeps one ControlSkin per skinned control window in a table that owns it, plus per-window family
 * lists whose 1-based positions serve as the controls' indices. register_control creates the skin,
 * subclasses the control once and stores its index, owner and previous procedure as window
 * properties. When the control receives WM_NCDESTROY, call_previous erases both its table entry
 * and the window's background brush for it. The other functions look up skins, family positions,
 * owners and fonts.
 */
#include "skin/controls/control_registry.h"

#include <cstdlib>
#include <unordered_map>

#include "core/platform/installed_fonts.h"
#include "core/text/utf16.h"

namespace control_skins {

namespace {

std::unordered_map<HWND, std::unique_ptr<ControlSkin>>& skins() {
    // The table is created on first use; erasing an entry destroys its skin.
    static std::unordered_map<HWND, std::unique_ptr<ControlSkin>> table;
    return table;
}

constexpr LONG bold_weight = FW_BOLD;

// A control that goes takes its skin and the background brush made for it with it.
void forget_control(HWND control) {
    if (WindowSkin* r = owner_record(control)) r->control_backgrounds.erase(control);
    skins().erase(control);
}

}  // namespace

const drawing::Font& ControlSkin::text_font(std::string_view shown) {
    std::string chosen = readable_family(font.face, shown);
    // The font is rebuilt only when there is none yet, or when the family readable_family picks
    // for this text differs from the last one.
    if (!drawing_font || chosen != drawing_font_family) {
        drawing_font = std::make_unique<drawing::Font>(drawing::FontFamily(chosen), static_cast<float>(font.size),
                                                       font.style, gp::UnitPixel);
        drawing_font_family = std::move(chosen);
    }
    return *drawing_font;
}

ControlSkin* find_skin(HWND control) {
    auto it = skins().find(control);
    return it == skins().end() ? nullptr : it->second.get();
}

int skinned_control_count() { return static_cast<int>(skins().size()); }

std::vector<SkinnedControl>& family_list(WindowSkin& record, Family family) {
    ControlFamilyLists& l = record.controls;
    switch (family) {
    case Family::button: return l.buttons;
    case Family::edit: return l.edits;
    case Family::list: return l.list_controls;
    case Family::trackbar: return l.trackbars;
    case Family::progress: return l.progress_bars;
    case Family::combo: return l.combo_boxes;
    case Family::updown: return l.updowns;
    case Family::header: return l.headers;
    case Family::toolbar: return l.toolbars;
    case Family::statics: return l.statics;
    case Family::container: return l.containers;
    }
    // This line is reached only by a value outside the listed families.
    return l.buttons;
}

int add_to_family(int window_index, const SkinnedControl& control, Family family) {
    std::vector<SkinnedControl>& list = family_list(*window_record(window_index), family);
    // Every list starts with one empty record, which the first control takes.
    if (list.empty()) list.emplace_back();
    // Example: a new list gets its empty record, which the first control overwrites and takes
    // index 1; the next control finds front().window set, appends a record and gets 2.
    if (list.size() > 1 || list.front().window) list.emplace_back();
    list.back() = control;
    return static_cast<int>(list.size());
}

ControlSkin& register_control(int window_index, HWND control, Family family, WNDPROC procedure,
                              std::unique_ptr<ControlSkin> (*make)()) {
    // A second pass over a parent records a control again but keeps its one subclassing.
    if (ControlSkin* existing = find_skin(control)) {
        // The index becomes the control's position in this pass's list, while the previous
        // procedure stays the one saved when it was first subclassed.
        existing->index = add_to_family(window_index, SkinnedControl{control, existing->previous_procedure}, family);
        set_int_property(control, skin_property::window_index, existing->index);
        return *existing;
    }
    const int index = add_to_family(window_index, SkinnedControl{control, nullptr}, family);

    std::unique_ptr<ControlSkin> skin = make();
    skin->window = control;
    skin->family = family;
    skin->index = index;
    skin->owner_window = window_record(window_index)->window;
    ControlSkin& s = *skin;
    // From here the table owns the skin; `s` stays valid because the map moves the unique_ptr,
    // never the object it points to.
    skins()[control] = std::move(skin);

    s.procedure = procedure;
    s.subclass = std::make_unique<Subclass>(control, s);
    s.previous_procedure = s.subclass->previous_procedure();
    // The family record was added with a null previous procedure because the subclass did not yet
    // exist; it is filled in at position index - 1.
    family_list(*window_record(window_index), family)[static_cast<size_t>(index - 1)].previous_procedure =
        s.previous_procedure;
    set_int_property(control, skin_property::window_index, index);
    set_int_property(control, skin_property::owner_index, window_index);
    set_int_property(control, skin_property::previous_procedure, reinterpret_cast<intptr_t>(s.previous_procedure));
    return s;
}

int find_in_family(int window_index, HWND control, Family family) {
    WindowSkin* r = window_record(window_index);
    if (!r || !control) return 0;
    const std::vector<SkinnedControl>& list = family_list(*r, family);
    // Positions are 1-based, so 0 means the control is not in the family.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].window == control) return static_cast<int>(i + 1);
    return 0;
}

int find_container(int window_index, HWND container) { return find_in_family(window_index, container, Family::container); }

ControlFont query_font(HWND control) {
    ControlFont font;
    auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    // With no font, or one GetObjectW cannot read, ControlFont's defaults are returned.
    if (!handle || !GetObjectW(handle, sizeof logical, &logical)) return font;
    const std::string face = to_utf8(logical.lfFaceName);
    if (!face.empty()) font.face = face;
    // A negative height is a character height and counts by its magnitude; a height of 0 keeps the
    // default size.
    if (logical.lfHeight != 0) font.size = std::abs(static_cast<int>(logical.lfHeight));
    // Weights of FW_BOLD (700) and heavier count as bold.
    font.style = (logical.lfWeight >= bold_weight ? gp::FontStyleBold : 0) |
                 (logical.lfItalic ? gp::FontStyleItalic : 0) | (logical.lfUnderline ? gp::FontStyleUnderline : 0) |
                 (logical.lfStrikeOut ? gp::FontStyleStrikeout : 0);
    return font;
}

LRESULT call_previous(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCDESTROY) forget_control(window);  // its subclass is already gone
    return Subclass::pass_on(window, message, wparam, lparam);
}

bool note_hover(HWND control, WindowSkin& r, const ControlSkin& skin, HoverFamily family, bool changed) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, control, 0};
    TrackMouseEvent(&track);
    r.control_hover.candidate = skin.index;
    // Returns false, meaning no repaint, when the same control of the same family is still shown
    // and the caller reports no change.
    if (r.control_hover.candidate == r.control_hover.shown && r.control_hover.family == family && !changed) return false;
    r.control_hover.shown = r.control_hover.candidate;
    r.control_hover.family = family;
    return true;
}

int owner_index(HWND control) {
    // When the owner window is known, its record is looked up again by handle; the stored index
    // property is the fallback.
    if (const ControlSkin* skin = find_skin(control); skin && skin->owner_window)
        return find_window_record(skin->owner_window);
    return static_cast<int>(int_property(control, skin_property::owner_index));
}

WindowSkin* owner_record(HWND control) {
    if (const ControlSkin* skin = find_skin(control); skin && skin->owner_window) return find_window_skin(skin->owner_window);
    return window_record(static_cast<int>(int_property(control, skin_property::owner_index)));
}

bool class_is(HWND window, const wchar_t* name) {
    wchar_t class_name[64] = L"";
    // A class name longer than the buffer is cut short before the case-insensitive comparison.
    GetClassNameW(window, class_name, ARRAYSIZE(class_name));
    return lstrcmpiW(class_name, name) == 0;
}

}  // namespace control_skins
