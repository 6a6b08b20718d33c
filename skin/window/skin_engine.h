#pragma once
// The window skin: gives a borderless window a drawn frame (rounded shape, theme colour and picture,
// double border, caption icon and outlined text, glossy caption buttons with fading highlights) and
// moves, sizes, maximises and minimises it. The program has two engines, the main window's and the
// capture window's; the theme, the caption icon and the window records are shared by both.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/subclass.h"
#include "skin/window/skin_state.h"
#include "skin/window/window_skin.h"

namespace drawing {
class Graphics;
class Path;
}

// Arguments of attach_window; an omitted one takes its documented default.
struct AttachOptions {
    std::optional<int> caption_height;       // raised to 25
    std::optional<bool> caption_active;      // 1: caption buttons, hover, moving by the caption
    std::optional<bool> resizable;           // 1: sizing from the frame, caption double-click maximise
    std::optional<bool> help_button;
    std::optional<bool> menu_button;
    std::optional<bool> caption_text_shown;  // 1: the caption icon and text
    std::optional<bool> caption_gloss;
    std::optional<int> status_height;
    std::optional<std::vector<StatusItem>> status_items;
    std::vector<uint8_t> picture;            // the window's own picture; empty = the theme's
    std::optional<int> picture_mode;         // default: the current theme mode
};

// Arguments of set_theme. An accent of -1 makes the accent follow the theme colour.
struct ThemeOptions {
    std::wstring file_name;
    std::vector<uint8_t> picture;
    std::optional<COLORREF> colour;
    std::optional<int> accent;
    std::optional<int> picture_mode;  // default 4 (tiled)
};

struct CaptionFont {
    std::optional<std::string> name;
    std::optional<int> size;
    std::optional<COLORREF> text_colour;
    std::optional<COLORREF> halo_colour;
    std::optional<bool> bold;
};

struct CaptionGlyphs {
    std::optional<std::vector<uint8_t>> minimise, maximise, restore, close;
};

struct StatusStyle {
    std::optional<bool> invert_colour;  // default 1
    std::optional<bool> halo_text;      // taken only together with invert_colour
    std::optional<COLORREF> halo_text_colour;
    std::optional<COLORREF> halo_colour;
    std::optional<std::string> font_name;
    std::optional<int> font_size;
};

// The hover timer of the caption buttons; below the form's own timer ids.
inline constexpr UINT_PTR caption_fade_timer_id = 0x3F01;
inline constexpr UINT caption_fade_period_ms = 20;
inline constexpr int fade_steps = 8;
inline constexpr int fade_alpha_step = 30;

class SkinEngine final : public WindowSkinProcedure {
public:
    SkinEngine();
    ~SkinEngine();
    SkinEngine(const SkinEngine& other);
    SkinEngine& operator=(const SkinEngine&) = delete;

    // Setting up.
    void attach_window(HWND window, const AttachOptions& options = {});
    void set_theme(const ThemeOptions& theme);
    void set_control_options(bool skin_controls, std::optional<int> list_alpha = std::nullopt,
                             std::optional<int> slider_style = std::nullopt);
    bool add_caption_button(HWND window, std::vector<uint8_t> glyph, std::string tooltip, std::function<void()> routine);
    bool set_caption_font(HWND window, const CaptionFont& font);
    bool set_window_picture(HWND window, std::vector<uint8_t> picture, std::optional<int> mode = std::nullopt);
    bool set_caption_button_pictures(HWND window, const CaptionGlyphs& glyphs);
    void set_help_routine(HWND window, std::function<void()> routine);
    void set_menu_routine(HWND window, std::function<void()> routine);
    RECT get_caption_button_area(HWND window) const;
    void set_control_text_colour(HWND control, COLORREF colour);
    // Skins a tab control (or any container) whose children are then skinned like a window's.
    void skin_tab_control(HWND control, const ContainerOptions& options = {});
    // Skins the direct children of `parent` (a skinned window, or a container in one) made since it
    // was skinned, as the others were; those skinned already stay as they are.
    void skin_new_controls(HWND parent);
    // Sets the alpha of a skinned container's tint and repaints it; nothing for a container without one.
    void set_container_tint_alpha(HWND container, int alpha);
    // Makes a button an owner-drawn picture button (its caption beside the picture when `layout` is
    // non-zero, else under it) with a tooltip unless `tooltip` is empty; false when the button has
    // no skinned window.
    bool skin_picture_button(HWND button, std::vector<uint8_t> picture, int layout, const std::string& tooltip);
    // The same with a picture for each state; an empty one leaves that state's look to the skin.
    bool skin_state_picture_button(HWND button, const StatePictures& pictures, const std::string& tooltip);
    // Skins a toolbar over the skinned background; returns its first child (then skinned as in a
    // container), or null.
    HWND skin_toolbar(HWND toolbar, const ToolbarOptions& options = {});
    COLORREF get_theme_colour() const;

    // The published numbers' operations (a skinned window's number is its "Hw_lbID"): nothing for a
    // number that names no skin.
    void render_window(int window_index, bool show);
    int hit_test_caption_button(int window_index, int x, int y);
    void paint_caption_button(int window_index, int button, drawing::Graphics* surface = nullptr, bool pressed = false,
                              int highlight_alpha = 0);

    // Status strip.
    bool set_status_item(HWND window, int item, std::string text, std::optional<std::vector<uint8_t>> icon = std::nullopt,
                         std::optional<COLORREF> colour = std::nullopt);
    bool set_status_style(HWND window, const StatusStyle& style);

    // The procedure of every window this engine attached: a short switch over named handlers.
    LRESULT handle(WindowSkin& skin, UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // Frame rendering.
    void render_window(WindowSkin& skin, bool show);
    void present_window(WindowSkin& skin, HDC dc);
    void paint_background(drawing::Graphics& surface, WindowSkin& skin);
    // The fingerprint of everything the background layer is painted from.
    static std::uint64_t background_key(const WindowSkin& skin, SIZE size);
    static void paint_background_layer(drawing::Graphics& surface, const WindowSkin& skin, SIZE size,
                                       const drawing::Path& shape);
    void paint_border(WindowSkin& skin, drawing::Graphics& surface);
    void paint_caption_text(WindowSkin& skin, drawing::Graphics* surface = nullptr,
                            const std::optional<std::string>& text = std::nullopt);
    void restore_caption_area(WindowSkin& skin, const RECT& area);
    void restore_strip_area(WindowSkin& skin, const RECT& area);

    // Caption buttons.
    void layout_caption_buttons(WindowSkin& skin);
    int hit_test_caption_button(WindowSkin& skin, int x, int y);
    int find_maximize_button(WindowSkin& skin);
    void paint_caption_button(WindowSkin& skin, int button, drawing::Graphics* surface = nullptr, bool pressed = false,
                              int highlight_alpha = 0);
    void paint_button_highlight(drawing::Graphics& surface, WindowSkin& skin, int button, int alpha);
    void paint_button_separators(WindowSkin& skin, int button, drawing::Graphics& surface);
    void run_caption_command(WindowSkin& skin, int button);
    // Runs a caption button's routine with the caption's tooltip hidden and held back meanwhile.
    static void run_without_tooltip(WindowSkin& skin, const std::function<void()>& routine);
    void hover_mouse_move(WindowSkin& skin, int x, int y);
    void hover_timer_step(WindowSkin& skin);
    void hover_mouse_leave(WindowSkin& skin);

    // Status strip.
    void create_status_strip(WindowSkin& skin, int height, const std::vector<StatusItem>& items, bool items_given);
    void layout_status_strip(WindowSkin& skin);
    void paint_status_item(WindowSkin& skin, drawing::Graphics* surface = nullptr, int item = 1);

    // Moving and sizing. True when the press went to the system's move or size loop, which ends with the button's release.
    bool begin_move_or_size(WindowSkin& skin, LPARAM point, const RECT& client);
    void update_size_cursor(WindowSkin& skin, LPARAM point, const RECT& client);
    void layout_docked_children(WindowSkin& skin);

    void refresh_child_controls(const WindowSkin& skin);
    void draw_glyph(drawing::Graphics& surface, const WindowSkin& skin, const CaptionButton& button, float width);
    // What the procedure does with each message it handles.
    void on_paint(WindowSkin& skin);
    void on_shown(WindowSkin& skin);
    void on_size(WindowSkin& skin);
    void on_position_changed(WindowSkin& skin);
    void on_min_max_info(const WindowSkin& skin, MINMAXINFO& info);
    void on_system_command(WindowSkin& skin, WPARAM command);
    void on_set_text(WindowSkin& skin, const wchar_t* text);
    void on_caption_press(WindowSkin& skin, LPARAM point);
    void on_capture_changed(WindowSkin& skin, HWND taker);
    void on_caption_release(WindowSkin& skin, int x, int y);
    void on_caption_double_click(WindowSkin& skin, int y);
    void on_mouse_move(WindowSkin& skin, LPARAM point);
    std::optional<LRESULT> on_child_message(WindowSkin& skin, UINT message, WPARAM wparam, LPARAM lparam);
    void start_hover_fade_out(WindowSkin& skin);

    int frame_margin_ = 0;
    int pointer_button_ = 0;
};

// The frame inset once a window is attached: the resize edge, the caption's base point.
inline constexpr int attached_frame_margin = 3;
