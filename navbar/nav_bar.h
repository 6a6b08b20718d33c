#pragma once
// The navigation bar: turns a child window, its host, into a strip of picture items with captions,
// a highlight that fades in under the mouse and out again, a tooltip per item and a click report.
// Items lie side by side (or stacked), form a single selection like tabs (or toggle), may have a
// drop-down part with its own report, separators, and a page window shown while they are selected.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/subclass.h"
#include "drawing/buffer_dc.h"
#include "drawing/face_cache.h"
#include "drawing/tooltip_window.h"

namespace drawing {
class Graphics;
}

// The fade timer on the host; below the timer ids of a form, in case the host is a form's window.
inline constexpr UINT_PTR nav_fade_timer_id = 0x3F02;
inline constexpr UINT nav_fade_period_ms = 20;
inline constexpr int nav_fade_steps = 8;
inline constexpr int nav_fade_alpha_step = 20;
inline constexpr int nav_fade_peak_alpha = nav_fade_steps * nav_fade_alpha_step;  // 160
inline constexpr int nav_item_gap = 5;
inline constexpr int nav_dropdown_width = 13;
// Finished pictures an item keeps: plain, each highlight alpha of a fade, pressed and selected.
inline constexpr size_t nav_kept_faces = nav_fade_steps + 4;

enum class NavOrientation : int { horizontal = 0, vertical = 1 };
enum class NavLayout : int { picture_above = 0, picture_left = 1 };

// The optional arguments of attach_host; an omitted one is 0.
struct NavHostOptions {
    std::optional<COLORREF> caption_colour;
    std::optional<COLORREF> background_colour;  // 0: none, the skinned background shows
    std::optional<int> selection_mode;          // 1: one selected item, like tabs; 0: toggling items
    std::optional<NavOrientation> orientation;
};

// The optional arguments of add_item.
struct NavItemOptions {
    std::string caption;
    std::optional<NavLayout> layout;
    std::string tip;  // empty: no tooltip
    std::optional<bool> has_dropdown;
    std::optional<bool> toggle;
    std::optional<bool> selected;
    std::optional<int> width, height;  // default: the bar's default item size
    HWND page_window = nullptr;
};

// The optional arguments of set_caption_effect.
struct NavCaptionEffect {
    std::optional<std::string> font_name;  // "宋体"
    std::optional<int> font_size;          // 13
    std::optional<COLORREF> first_colour;  // 0
    std::optional<COLORREF> second_colour; // 0xFFFFFF
};

struct NavItem {
    std::vector<uint8_t> picture;  // encoded
    std::string caption;
    NavLayout layout = NavLayout::picture_above;
    std::string tip;
    bool has_dropdown = false;
    bool toggle = false;
    bool selected = false;
    int dropdown_offset = 0;
    int dropdown_width = 0;
    HWND page_window = nullptr;
    drawing::FaceCache faces{nav_kept_faces};  // the item's finished pictures, over their background
};

struct NavRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct NavFade {
    int item = 0;
    int step = 0;  // 0 .. nav_fade_steps
};

class NavBar final : public SubclassHandler {
public:
    using ItemRoutine = std::function<void(int item)>;

    NavBar() = default;
    ~NavBar();
    // A copy has the same items and settings but no host: it is attached on its own.
    NavBar(const NavBar& other);
    NavBar& operator=(const NavBar&) = delete;

    LRESULT nav_window_procedure(HWND host, UINT message, WPARAM wparam, LPARAM lparam);
    // What the host's subclass hands the bar.
    LRESULT handle_message(HWND host, UINT message, WPARAM wparam, LPARAM lparam) override {
        return nav_window_procedure(host, message, wparam, lparam);
    }
    void set_click_routine(ItemRoutine routine) { click_routine_ = std::move(routine); }
    void set_dropdown_routine(ItemRoutine routine) { dropdown_routine_ = std::move(routine); }
    void request_redraw();
    void attach_host(HWND host, int default_item_width, int default_item_height, const NavHostOptions& options = {});
    void add_item(std::vector<uint8_t> picture, const NavItemOptions& options = {});
    void add_separator(int item) { separators_.push_back(item); }
    bool remove_item(int item);
    void layout_items();
    void set_caption_effect(int kind, const NavCaptionEffect& effect = {});
    // Paints item `item` in full-render mode onto `surface` (the back buffer's), or, in partial
    // mode (surface null), over the restored background and then onto `dc` or the host.
    void paint_item(int item, drawing::Graphics* surface, bool full_render, bool hovered, bool pressed, int alpha,
                    HDC dc = nullptr);
    void paint_separators(drawing::Graphics& surface);
    int hit_test_item(POINT point) const;
    void track_hover(POINT point);
    void handle_click(POINT point);
    void repaint_item(int item, bool hovered) { paint_item(item, nullptr, false, hovered, false, 0); }
    void present_back_buffer();
    bool set_item_selected(int item, bool value);
    bool is_item_selected(int item) const;
    void render_bar(HDC dc = nullptr);
    void place_item_windows();
    RECT get_item_rect(int item) const;
    void reset_bar();
    void set_caption_colour_mode(int value = 1) { caption_colour_mode_ = value; }

    // What the bar shows now.
    HWND host() const { return host_; }
    int item_count() const { return static_cast<int>(items_.size()); }
    const NavItem& item(int n) const { return items_[static_cast<size_t>(n - 1)]; }
    int hovered_item() const { return hovered_item_; }
    int highlighted_item() const { return highlighted_item_; }
    int selected_item() const { return selected_item_; }
    int last_clicked_item() const { return last_clicked_item_; }
    NavFade fade_in() const { return fade_in_; }
    NavFade fade_out() const { return fade_out_; }
    bool needs_full_render() const { return needs_full_render_; }
    HDC back_buffer() const { return back_buffer_.dc(); }
    const drawing::ToolTipWindow& tooltip() const { return tooltip_; }

private:
    NavRect placed_rect(size_t index, float width, float height) const;
    void start_fade_out(int item);
    void finish_fade_out();
    void animation_step();
    void run_fade_timer();
    void show_page_window(int item, bool show);
    void paint_item_look(drawing::Graphics& surface, const NavItem& item, const NavRect& r, bool hovered, bool pressed,
                         int alpha);
    void paint_picture_and_caption(drawing::Graphics& surface, const NavItem& item, const NavRect& r);
    // The side of the item's square picture as painted in `r`; 0 for a layout that shows none.
    float picture_side(const NavItem& item, const NavRect& r) const;
    std::uint64_t item_face_key(const NavItem& item, const NavRect& r, bool hovered, bool pressed, int alpha,
                                HDC background) const;
    void copy_to_host(HDC dc, int x, int y, int width, int height) const;
    void detach();

    HWND host_ = nullptr;
    std::unique_ptr<Subclass> host_subclass_;  // kept through reset_bar, so the subclass always comes off
    int default_item_width_ = 0, default_item_height_ = 0;
    int host_width_ = 0, host_height_ = 0;
    COLORREF caption_colour_ = 0;
    int caption_colour_mode_ = 0;
    COLORREF background_colour_ = 0;
    std::vector<NavItem> items_;
    std::vector<int> separators_;
    int hovered_item_ = 0;
    std::vector<NavRect> rects_;
    int highlighted_item_ = 0;
    ItemRoutine click_routine_;
    ItemRoutine dropdown_routine_;
    int host_left_ = 0, host_top_ = 0;
    int dropdown_width_ = 0;
    bool needs_full_render_ = true;
    int selection_mode_ = 0;
    int last_clicked_item_ = 0;
    int selected_item_ = 0;
    BufferDc back_buffer_;
    drawing::ToolTipWindow tooltip_;
    int caption_effect_kind_ = 0;
    bool caption_effect_on_ = false;
    COLORREF caption_effect_colours_[2] = {0, 0};
    std::string font_name_;
    int font_size_ = 0;
    NavOrientation orientation_ = NavOrientation::horizontal;
    NavFade fade_in_, fade_out_;
    bool mouse_inside_ = false;
    bool button_down_ = false;
};
