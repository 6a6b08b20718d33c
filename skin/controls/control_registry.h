#pragma once
// The registry of skinned controls: what the skin keeps for each control beyond its family-list entry
// (kind, caption, focus and hover, its font, a container's tint), the properties that tie a control
// to its window and family, and the subclassing every family shares.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/subclass.h"
#include "drawing/face_cache.h"
#include "drawing/font.h"
#include "drawing/tooltip_window.h"
#include "skin/controls/countdown_face.h"
#include "skin/window/skin_state.h"
#include "skin/window/window_skin.h"

namespace control_skins {

enum class Family { button, edit, list, trackbar, progress, combo, updown, header, toolbar, statics, container };

// The family a control last shown in hover belongs to (the window record's hover_family).
enum HoverFamily : int {
    hover_button = 0,
    hover_edit = 1,
    hover_trackbar = 2,
    hover_combo = 3,
    hover_list = 4,
    hover_updown = 8,
    hover_header = 9
};

enum ButtonKind : int { push_button = 0, picture_button = 1, state_picture_button = 3, radio_button = 4, check_box = 5 };

inline constexpr const char* default_face = "宋体";
inline constexpr int default_font_size = 12;
// Finished faces a control keeps: at rest, hovered, pressed and focused.
inline constexpr size_t kept_faces = 4;

// The font a control draws its text in.
struct ControlFont {
    std::string face = default_face;
    int size = default_font_size;
    int style = 0;
};

// What the skin keeps for every skinned control, whatever its family: its place in its window's
// family list, its procedures, font, focus and hover. Its subclass hands every message of the
// control to its family's procedure. Each family adds its own state in a type of its own below.
struct ControlSkin : SubclassHandler {
    ControlSkin() = default;
    ControlSkin(const ControlSkin&) = delete;
    ControlSkin& operator=(const ControlSkin&) = delete;
    virtual ~ControlSkin() = default;

    HWND window = nullptr;
    Family family = Family::button;
    WNDPROC procedure = nullptr;           // the family's
    WNDPROC previous_procedure = nullptr;  // the control's before the skin's, as "Hw_hProc" publishes it
    int index = 0;  // in its family list, as "Hw_lbID"
    HWND owner_window = nullptr;  // the skinned window whose skin lists it ("Hw_FuID" names its number)
    ControlFont font;
    std::unique_ptr<drawing::Font> drawing_font;  // made on first use, kept while its family draws the texts
    std::string drawing_font_family;              // the family it was made in
    bool focused = false;
    bool hovered = false;

    // The control's font in a family that has glyphs for the text `shown`.
    const drawing::Font& text_font(std::string_view shown);

    LRESULT handle_message(HWND control, UINT message, WPARAM wparam, LPARAM lparam) override {
        return procedure(control, message, wparam, lparam);
    }
    std::unique_ptr<Subclass> subclass;  // last: the first to go, before anything a message could use
};

// Push, picture, check and radio buttons.
struct ButtonSkin final : ControlSkin {
    static constexpr Family skin_family = Family::button;
    int kind = push_button;
    std::string text;
    bool checked = false;
    bool default_button = false;  // a dialog's default push button: Enter presses it
    HWND parent = nullptr;
    std::vector<uint8_t> picture, hover_picture, pressed_picture, disabled_picture;
    int layout = 0;
    drawing::ToolTipWindow tooltip;  // a picture button's, or a warned push button's: made when given a text
    std::string warning;             // why the button is marked; empty: not marked
    drawing::FaceCache faces{kept_faces};  // the finished faces it showed last (push buttons)
    std::optional<ButtonCountdown> countdown;  // while its effect sounds: lit, with the time left
    std::unique_ptr<CountdownFace> lit;        // the lit face's parts, made when it first counts down
};

struct EditSkin final : ControlSkin {
    static constexpr Family skin_family = Family::edit;
    bool button_held = false;
};

// List boxes, list views and tree views.
struct ListSkin final : ControlSkin {
    static constexpr Family skin_family = Family::list;
    bool arrow_key_held = false;  // between the key-down of an arrow key and its key-up
};

struct TrackbarSkin final : ControlSkin {
    static constexpr Family skin_family = Family::trackbar;
    bool vertical = false;
    int tick_placement = 1;
    bool selection_range = false;
};

struct ProgressSkin final : ControlSkin {
    static constexpr Family skin_family = Family::progress;
    bool vertical = false;
};

struct ComboSkin final : ControlSkin {
    static constexpr Family skin_family = Family::combo;
};

struct UpDownSkin final : ControlSkin {
    static constexpr Family skin_family = Family::updown;
    bool horizontal = false;
    int hovered_half = 0;       // 0 up or left, 1 down or right
    LPARAM press_position = 0;  // where the last button press was
    bool button_held = false;
};

struct HeaderSkin final : ControlSkin {
    static constexpr Family skin_family = Family::header;
    int hovered_item = -1;
    int pressed_item = -1;
    bool header_buttons = false;      // HDS_BUTTONS: items that press like buttons
    HIMAGELIST image_list = nullptr;  // the header's, not ours
    bool button_held = false;
};

// Labels.
struct StaticSkin final : ControlSkin {
    static constexpr Family skin_family = Family::statics;
    int static_kind = 1;  // 1 text, 2 bitmap, 3 icon
    int image_placement = 0;
    // A text that wraps (a message box's): laid out within the label's own width, never past its
    // edge, where characters at a wrap would be cut off.
    bool wraps_within = false;
};

// Tab controls, panels, group boxes and toolbars holding controls.
struct ContainerSkin final : ControlSkin {
    static constexpr Family skin_family = Family::container;
    COLORREF tint_colour = 0;
    int tint_alpha = 255;
    bool framed = false;
    bool needs_full_paint = true;
    bool group_box = false;
    bool skin_background = true;
    std::vector<DockedChild> docked_children;  // kept stretched across the container on its WM_SIZE
    drawing::FaceCache faces{kept_faces};      // the finished faces it showed last
};

// The skin of a control, or null when it is not skinned.
ControlSkin* find_skin(HWND control);
// The skin of a control as its family's type, or null when it is not skinned in that family.
template <typename Skin>
Skin* find_skin(HWND control) {
    ControlSkin* skin = find_skin(control);
    return skin && skin->family == Skin::skin_family ? static_cast<Skin*>(skin) : nullptr;
}
// Skinned controls alive now.
int skinned_control_count();

// The family list of a window record.
std::vector<SkinnedControl>& family_list(WindowSkin& record, Family family);

// Puts `control` in its family list of window W: the first empty record or a new last one; its index.
int add_to_family(int window_index, const SkinnedControl& control, Family family);

// Registers `control` in its family of window W: takes the first empty record or appends one, sets
// "Hw_lbID", "Hw_FuID" and "Hw_hProc", subclasses it with `procedure` (once: a control met again is
// recorded again, never subclassed twice) and returns the control's skin, made by `make` when new.
ControlSkin& register_control(int window_index, HWND control, Family family, WNDPROC procedure,
                              std::unique_ptr<ControlSkin> (*make)());
// The same for a family's own type; null when the control is already skinned in another family.
template <typename Skin>
Skin* register_control(int window_index, HWND control, WNDPROC procedure) {
    ControlSkin& skin = register_control(window_index, control, Skin::skin_family, procedure,
                                         [] { return std::unique_ptr<ControlSkin>(std::make_unique<Skin>()); });
    return skin.family == Skin::skin_family ? static_cast<Skin*>(&skin) : nullptr;
}

// Index of `control` in window W's family list; 0 when absent.
int find_in_family(int window_index, HWND control, Family family);
// Index of `container` in window W's containers; 0 when absent.
int find_container(int window_index, HWND container);

// The control's font (face, em size in pixels, style); an unnamed face falls back to "宋体", size 12.
ControlFont query_font(HWND control);

// What lies below the skin's subclass, for every message the skin passes on; the control's record
// goes when it is destroyed, with the drawing objects it made.
LRESULT call_previous(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The pointer moved over a skinned control of window record `r`: asks for its leave and makes it the
// hover candidate. True when it is to be shown hovered anew (another control or family was shown in
// hover, or `changed`: a part of it under the pointer changed); it is then recorded as the one shown.
bool note_hover(HWND control, WindowSkin& r, const ControlSkin& skin, HoverFamily family, bool changed = false);

// The record of the skinned window that owns a control, and its index (0 when none). Found through
// the control's skin, not its "Hw_FuID" property: every message to a skinned control asks, and a
// property read is a round trip to the window server under Wine.
WindowSkin* owner_record(HWND control);
int owner_index(HWND control);

// Calls `each` for every direct child of `parent` of the class, in Z order.
template <typename Each>
void for_each_child(HWND parent, const wchar_t* class_name, Each each) {
    for (HWND c = FindWindowExW(parent, nullptr, class_name, nullptr); c; c = FindWindowExW(parent, c, class_name, nullptr))
        each(c);
}


// Whether a window is of a class (case-insensitive).
bool class_is(HWND window, const wchar_t* name);

}  // namespace control_skins
