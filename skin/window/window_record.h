#pragma once
// One record per skinned window, in the process-wide window skin table. A window's index in the
// table (1-based) is its window index, kept in its property "Hw_lbID"; its skinned controls keep it
// in "Hw_FuID".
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

struct WindowSkinRecord {
    HWND window = nullptr;
    int caption_height = 25;
    bool help_wanted = false;
    bool menu_wanted = false;
    bool has_minimise = false;
    bool has_maximise = false;
    bool has_close = true;
    bool caption_text_shown = true;
    bool caption_gloss = false;
    WNDPROC previous_procedure = nullptr;
    std::vector<uint8_t> own_picture;
    int own_picture_mode = 0;
    COLORREF own_picture_colour = 0;
    std::vector<CaptionButton> caption_buttons;  // button i (1-based) is caption_buttons[i - 1]
    IntRect strip;                                // the caption button strip
    bool maximised = false;
    bool minimised = false;
    SIZE min_track{200, 150};
    SIZE max_track{};
    bool resizable = true;
    bool caption_active = true;
    COLORREF caption_text_colour = 0xFFFFFF;
    COLORREF caption_halo_colour = 0x808080;
    std::string caption_font_name = "宋体";
    int caption_font_size = 12;
    bool caption_font_bold = true;
    int hovered_button = 0;
    int hover_family = 0;
    HWND hover_parent = nullptr;
    std::function<void()> help_routine;
    std::function<void()> menu_routine;
    drawing::ToolTipWindow caption_tooltips;
    int status_height = 0;
    IntRect status_rect;
    std::vector<StatusItem> status_items;
    std::vector<IntRect> status_item_rects;
    bool status_invert_colour = false;
    bool status_halo_text = false;
    COLORREF status_halo_text_colour = 0;
    COLORREF status_halo_colour = 0xFFFFFF;
    std::string status_font_name = "宋体";
    int status_font_size = 12;
    ControlFamilyLists controls;
    bool needs_full_repaint = false;
    int hover_button = 0;
    int hover_candidate = 0;
    int last_tooltip_id = 0;
    bool attached = false;
    std::vector<DockedChild> docked_children;
    bool mouse_tracked = false;
    Fade fade_in;
    Fade fade_out;
    bool hover_timer_running = false;
    int pressed_button = 0;  // the caption button the left button went down on, while it is held

    // Skinned dialogs (message boxes): the close button's looks and the steps of the fade-in so far.
    bool close_hovered = false;
    bool close_pressed = false;
    int dialog_fade_step = 0;

    // Drawn into by every full repaint; the background every skinned control copies behind itself.
    BufferDc back_buffer;
    BufferDc caption_cache;  // the caption band before text and buttons
    BufferDc status_cache;   // the status strip before its items
    // The background with its picture as last painted, and what it was painted from: a repaint of
    // the same look copies it instead of drawing the picture again.
    BufferDc background_cache;
    size_t background_key = 0;
    SIZE shaped_size{};  // the size the window's rounded region was made for
    std::map<HWND, ControlBackground> control_backgrounds;
    std::unique_ptr<Subclass> subclass;  // last: the first to go, before anything a message could use

    CaptionButton* button(int index) {
        return index >= 1 && index <= static_cast<int>(caption_buttons.size()) ? &caption_buttons[index - 1] : nullptr;
    }
    int button_count() const { return static_cast<int>(caption_buttons.size()); }
};

using WindowSkinTable = std::vector<std::unique_ptr<WindowSkinRecord>>;
WindowSkinTable& window_skin_table();

// The record at a window index, or null.
WindowSkinRecord* window_record(int window_index);
// The index of the record whose window is `window` (a search of the table); 0 when none.
int find_window_record(HWND window);
// The window index of the first skinned window among `window`'s ancestors; 0 when none.
int find_skinned_ancestor(HWND window);
// The window index that `window` carries in "Hw_lbID", checked against the table; 0 when it is not
// skinned.
int window_index_of(HWND window);

// Keeps `child` stretched across the skinned window `parent` from `top` down, below which the skin
// paints behind it; false when `parent` is not skinned.
bool dock_child_window(HWND parent, HWND child, int top);

// Releases the record of a destroyed window (its buffers, caches and the backgrounds of its
// controls), removes it from the table and renumbers the windows and controls left.
void release_window_record(HWND window);
