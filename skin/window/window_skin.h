#pragma once
// The skin of one window (WindowSkin) and the parts it owns. Each skinned window also has a number,
// its place (1-based) in the process-wide table of skins, which it publishes in its property
// "Hw_lbID" (its skinned controls in "Hw_FuID"); the skin's code holds the objects, not the numbers.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/gdi_owners.h"
#include "core/platform/subclass.h"
#include "drawing/buffer_dc.h"
#include "drawing/tooltip_window.h"

// Window property names, as the skins share them.
namespace skin_property {
inline constexpr wchar_t window_index[] = L"Hw_lbID";       // window: its index; control: index in its family
inline constexpr wchar_t owner_index[] = L"Hw_FuID";        // control: its skinned window's index
inline constexpr wchar_t previous_procedure[] = L"Hw_hProc";
inline constexpr wchar_t toolbar_index[] = L"Kj_lbID";
inline constexpr wchar_t toolbar_owner_index[] = L"Kj_FuID";
inline constexpr wchar_t toolbar_procedure[] = L"Kj_hProc";
inline constexpr wchar_t text_colour[] = L"Kj_Ztys";
inline constexpr wchar_t background_brush[] = L"Kj_dxjb";
inline constexpr wchar_t background_bitmap[] = L"Kj_wtjb";
inline constexpr wchar_t back_buffer_bitmap[] = L"Ck_wtjbdx";
inline constexpr wchar_t first_back_buffer_bitmap[] = L"Ck_Ycjdx";
inline constexpr wchar_t background_provider[] = L"Wxk_Zpf";     // 1: keeps its rendered background for its controls
inline constexpr wchar_t provider_dc[] = L"Wxk_Cj";              // that background's memory DC
inline constexpr wchar_t container_provider[] = L"Mb_zpf";       // container: its nearest provider ancestor
}  // namespace skin_property

// Text of a window (UTF-8).
std::string utf8_window_text(HWND window);
// The window's rectangle moved to (0, 0).
RECT window_area(HWND window);

// Integers and handles kept in window properties, pointer-size clean.
void set_int_property(HWND window, const wchar_t* name, intptr_t value);
intptr_t int_property(HWND window, const wchar_t* name);

struct FloatRect {
    float x = 0, y = 0, width = 0, height = 0;
};
struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;
};

enum class CaptionButtonKind : int { close = 0, maximise = 1, minimise = 2, main_menu = 3, help = 4, custom = 5 };

inline constexpr int caption_button_width = 26;
inline constexpr int close_button_width = 38;
inline constexpr int caption_button_height = 18;

struct CaptionButton {
    int width = caption_button_width;
    int height = caption_button_height;
    std::vector<uint8_t> glyph;
    std::vector<uint8_t> second_glyph;  // the maximise button's restore symbol
    std::vector<uint8_t> third_glyph;   // not drawn
    CaptionButtonKind kind = CaptionButtonKind::custom;
    std::string tooltip;
    std::function<void()> routine;      // a custom button's command
    FloatRect rect;                     // set by layout_caption_buttons
};

struct StatusItem {
    int width = -1;  // -1: the rest of the strip
    std::string text;
    std::vector<uint8_t> icon;  // encoded picture; empty = none
    COLORREF colour = 0;
};

struct Fade {
    int button = 0;
    int step = 0;  // 0 .. 8; 8 = complete
};

struct DockedChild {
    HWND window = nullptr;
    int top = 0;
};

// A skinned child control as the family lists record it; the control skins add their own fields.
struct SkinnedControl {
    HWND window = nullptr;
    WNDPROC previous_procedure = nullptr;
};

// The per-family lists of skinned controls, filled by the control pass.
struct ControlFamilyLists {
    std::vector<SkinnedControl> buttons, edits, list_controls, trackbars, progress_bars, combo_boxes, updowns,
        headers, toolbars, statics, containers;

    // Every list but the toolbars, whose controls keep their owner index elsewhere.
    template <typename Visit>
    void for_each_owned(Visit visit) const {
        for (const auto* list : {&buttons, &edits, &list_controls, &trackbars, &progress_bars, &combo_boxes, &updowns,
                                 &headers, &statics, &containers})
            for (const SkinnedControl& c : *list) visit(c);
    }
};

// The transparent background a child control is answered with: a pattern brush and its bitmap, also
// named in the control's "Kj_dxjb" and "Kj_wtjb".
struct ControlBackground {
    UniqueBrush brush;
    UniqueBitmap bitmap;
};

// The caption buttons of one window: their layout, the hovered and pressed one, the highlight's
// fades (driven by the window's hover timer), their tooltips and the routines of the help and menu
// buttons.
struct CaptionButtons {
    std::vector<CaptionButton> buttons;  // button i (1-based) is buttons[i - 1]
    IntRect strip;                       // the strip the buttons stand in
    int hovered = 0;                     // the button shown hovered
    int pressed = 0;                     // the button the left button went down on, while it is held
    Fade fade_in;
    Fade fade_out;
    bool timer_running = false;          // the hover timer, while the pointer is in the strip
    drawing::ToolTipWindow tooltips;
    int last_tooltip_id = 0;
    std::function<void()> help_routine;
    std::function<void()> menu_routine;

    CaptionButton* button(int index) {
        return index >= 1 && index <= count() ? &buttons[static_cast<size_t>(index - 1)] : nullptr;
    }
    int count() const { return static_cast<int>(buttons.size()); }
};

// How the caption's text is drawn.
struct CaptionText {
    bool shown = true;  // the caption icon and text
    COLORREF colour = 0xFFFFFF;
    COLORREF halo_colour = 0x808080;
    std::string font_name = "宋体";
    int font_size = 12;
    bool font_bold = true;
};

// The optional status strip along the window's bottom edge.
struct StatusStrip {
    int height = 0;  // 0: none
    IntRect rect;
    std::vector<StatusItem> items;
    std::vector<IntRect> item_rects;
    bool invert_colour = false;
    bool halo_text = false;
    COLORREF halo_text_colour = 0;
    COLORREF halo_colour = 0xFFFFFF;
    std::string font_name = "宋体";
    int font_size = 12;
};

// What the frame is drawn into and the layers kept between repaints.
struct FrameBuffers {
    // Drawn into by every full repaint; the background every skinned control copies behind itself.
    BufferDc back_buffer;
    BufferDc caption_cache;  // the caption band before text and buttons
    BufferDc status_cache;   // the status strip before its items
    // The background with its picture as last painted, and what it was painted from: a repaint of
    // the same look copies it instead of drawing the picture again.
    BufferDc background_cache;
    std::uint64_t background_key = 0;  // the fingerprint of what the background was painted from
    SIZE shaped_size{};  // the size the window's rounded region was made for
};

// The skinned control last shown in hover among the window's controls.
struct ControlHover {
    int family = 0;
    int shown = 0;
    int candidate = 0;
    HWND parent = nullptr;
};

// A skinned dialog's (message box's) close button looks and the steps of its fade-in so far.
struct DialogState {
    bool close_hovered = false;
    bool close_pressed = false;
    int fade_step = 0;
};

class WindowSkin;

// The frame a skin draws: a skinned window's (caption buttons, status strip, sizing) in its client
// area, or a message box's over its whole window.
enum class FrameStyle { window, dialog };

// Answers the messages of the windows skinned in one style: the skin engine's windows, the message
// boxes.
class WindowSkinProcedure {
public:
    virtual LRESULT handle(WindowSkin& skin, UINT message, WPARAM wparam, LPARAM lparam) = 0;

protected:
    ~WindowSkinProcedure() = default;
};

// The skin of one window: everything the skin keeps for it, reached from the window's subclass (the
// skin is the subclass's handler), never through its number.
class WindowSkin final : public SubclassHandler {
public:
    WindowSkin(HWND skinned, WindowSkinProcedure& procedure) : window(skinned), procedure_(&procedure) {}
    WindowSkin(const WindowSkin&) = delete;
    WindowSkin& operator=(const WindowSkin&) = delete;

    // Subclasses the window: from now on its messages come to the skin's procedure.
    void install();
    // False once the window went: a handler that ran something able to close the window asks before
    // it touches the skin again (the skin itself lives until its last message returns).
    bool alive() const { return !released_; }
    // Called when the window goes: the skin is deleted by `owner` now, or when its last running
    // message returns.
    void release(std::unique_ptr<WindowSkin> owner);

    LRESULT handle_message(HWND skinned, UINT message, WPARAM wparam, LPARAM lparam) override;

    // Draws into a new back buffer of `size` from now on and publishes it in "Ck_wtjbdx" (the first
    // buffer's own bitmap in "Ck_Ycjdx"), whatever the frame's style.
    void new_back_buffer(SIZE size);
    // Copies `area` of the back buffer to the screen (window coordinates for the dialog style, client
    // coordinates otherwise), the visible child controls left out.
    void show_back_buffer(const RECT& area) const;

    HWND window = nullptr;
    FrameStyle style = FrameStyle::window;
    int caption_height = 25;
    bool help_wanted = false;
    bool menu_wanted = false;
    bool has_minimise = false;
    bool has_maximise = false;
    bool has_close = true;
    bool caption_gloss = false;
    bool caption_active = true;  // caption buttons, hover, moving by the caption
    bool resizable = true;
    bool maximised = false;
    bool minimised = false;
    bool attached = false;
    bool needs_full_repaint = false;
    bool mouse_tracked = false;
    WNDPROC previous_procedure = nullptr;
    std::vector<uint8_t> own_picture;
    int own_picture_mode = 0;
    COLORREF own_picture_colour = 0;
    std::uint64_t own_picture_key = 0;  // its fingerprint, made when it is set
    SIZE min_track{200, 150};
    SIZE max_track{};
    CaptionText caption_text;
    CaptionButtons caption;
    StatusStrip status;
    FrameBuffers frame;
    ControlFamilyLists controls;
    ControlHover control_hover;
    DialogState dialog;
    std::vector<DockedChild> docked_children;
    std::map<HWND, ControlBackground> control_backgrounds;

private:
    WindowSkinProcedure* procedure_;
    int running_ = 0;         // messages of the window being handled now
    bool released_ = false;
    std::unique_ptr<WindowSkin> self_;  // while released with messages still running
    std::unique_ptr<Subclass> subclass_;  // last: the first to go, before anything a message could use
};

// The published numbering: skin n is table[n - 1].
using WindowSkinTable = std::vector<std::unique_ptr<WindowSkin>>;
WindowSkinTable& window_skin_table();

// Attaches a prepared skin to its window, the one way every window is skinned (a skinned window's
// frame style is the procedure its skin was made with: the engine's windows, the message boxes):
// gives the skin the next number, lets `skin_controls` take the window's controls under that number,
// subclasses the window and publishes "Hw_hProc" and "Hw_lbID".
WindowSkin& attach_skin(std::unique_ptr<WindowSkin> skin,
                        const std::function<void(WindowSkin& skin, int window_index)>& skin_controls);

// The skin numbered `window_index`, or null.
WindowSkin* window_record(int window_index);
// The number of the skin whose window is `window` (a search of the table); 0 when none.
int find_window_record(HWND window);
// The skin of `window` (a search of the table), or null: for callers that hold a window, not a skin.
WindowSkin* find_window_skin(HWND window);
// The window index of the first skinned window among `window`'s ancestors; 0 when none.
int find_skinned_ancestor(HWND window);
// The window index that `window` carries in "Hw_lbID", checked against the table; 0 when it is not
// skinned.
int window_index_of(HWND window);

// Keeps `child` stretched across the skinned window `parent` from `top` down, below which the skin
// paints behind it; false when `parent` is not skinned.
bool dock_child_window(HWND parent, HWND child, int top);

// Releases the skin of a destroyed window (its buffers, caches and the backgrounds of its
// controls), removes it from the table and renumbers the windows and controls left.
void release_window_record(HWND window);
