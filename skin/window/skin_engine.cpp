#include "skin/window/skin_engine.h"

#include <commctrl.h>

#include <algorithm>

#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/file_io.h"
#include "drawing/image.h"
#include "drawing/skin_pictures.h"
#include "skin/window/background_snapshot.h"
#include "skin/window/skin_state.h"

namespace {

int live_engines = 0;

constexpr int minimum_caption_height = 25;
constexpr int strip_height = 22;
constexpr int strip_padding = 3;  // beyond the buttons and the one-pixel gaps between them

std::vector<uint8_t> carried_glyph(int id) {
    const auto bytes = carried_file(id);
    return {bytes.begin(), bytes.end()};
}

CaptionButton standard_button(CaptionButtonKind kind, int glyph, const char* tooltip, int width = caption_button_width) {
    CaptionButton b;
    b.width = width;
    b.kind = kind;
    b.glyph = carried_glyph(glyph);
    b.tooltip = tooltip;
    return b;
}

// A picture prepared for its placement: corner placements fade two edges into the base colour.
std::vector<uint8_t> prepared_picture(std::span<const uint8_t> picture, int mode, COLORREF colour) {
    if (mode == picture_top_left) return drawing::fade_picture_edges(picture, colour, std::nullopt, true);
    if (mode == picture_top_right) return drawing::fade_picture_edges(picture, colour, std::nullopt, false);
    return {picture.begin(), picture.end()};
}

}  // namespace

SkinEngine::SkinEngine() {
    ++live_engines;
    skin_state().theme.colour = GetSysColor(COLOR_BTNFACE);
}

SkinEngine::SkinEngine(const SkinEngine& other)
    : SubclassHandler(), frame_margin_(other.frame_margin_), pointer_button_(other.pointer_button_) {
    ++live_engines;
}

SkinEngine::~SkinEngine() {
    if (--live_engines == 0) skin_end();
}

void SkinEngine::attach_window(HWND window, const AttachOptions& options) {
    if (!window || find_window_record(window)) return;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    RECT client;
    GetClientRect(window, &client);
    frame_margin_ = attached_frame_margin;
    SkinState& state = skin_state();

    auto record = std::make_unique<WindowSkinRecord>();
    WindowSkinRecord& r = *record;
    r.window = window;
    r.caption_height = std::max(options.caption_height.value_or(0), minimum_caption_height);
    r.caption_active = options.caption_active.value_or(true);
    r.resizable = options.resizable.value_or(true);
    r.help_wanted = options.help_button.value_or(false);
    r.menu_wanted = options.menu_button.value_or(false);
    r.caption_text_shown = options.caption_text_shown.value_or(true);
    r.caption_gloss = options.caption_gloss.value_or(false);
    r.has_minimise = (style & WS_MINIMIZEBOX) != 0;
    r.has_maximise = (style & WS_MAXIMIZEBOX) != 0;
    r.own_picture_mode = options.picture_mode.value_or(state.theme.picture_mode);
    r.max_track = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!options.picture.empty()) {
        r.own_picture_colour = drawing::average_picture_colour(options.picture);
        r.own_picture = prepared_picture(options.picture, r.own_picture_mode, r.own_picture_colour);
    }

    if (r.help_wanted) r.caption_buttons.push_back(standard_button(CaptionButtonKind::help, IDR_GLYPH_HELP, "帮助"));
    if (r.menu_wanted) r.caption_buttons.push_back(standard_button(CaptionButtonKind::main_menu, IDR_GLYPH_MENU, "主菜单"));
    if (r.has_minimise)
        r.caption_buttons.push_back(standard_button(CaptionButtonKind::minimise, IDR_GLYPH_MINIMISE, "最小化"));
    if (r.has_maximise) {
        r.caption_buttons.push_back(standard_button(CaptionButtonKind::maximise, IDR_GLYPH_MAXIMISE, "最大化"));
        r.caption_buttons.back().second_glyph = carried_glyph(IDR_GLYPH_RESTORE);
    }
    r.caption_buttons.push_back(standard_button(CaptionButtonKind::close, IDR_GLYPH_CLOSE, "关闭", close_button_width));

    int widths = 0;
    for (const CaptionButton& b : r.caption_buttons) widths += b.width;
    r.strip.width = widths + (r.button_count() - 1) + strip_padding;
    r.strip.height = strip_height;
    r.strip.y = 0;
    r.strip.x = client.right - frame_margin_ - r.strip.width - 2;

    SetWindowLongPtrW(window, GWL_STYLE, style | WS_SYSMENU);
    window_skin_table().push_back(std::move(record));
    const int index = static_cast<int>(window_skin_table().size());

    r.caption_tooltips = drawing::ToolTipWindow(window, false);
    for (int i = 1; i <= r.button_count(); ++i) {
        r.caption_tooltips.add_tool(RECT{}, r.button(i)->tooltip, static_cast<UINT_PTR>(i));
        r.last_tooltip_id = i;
    }
    layout_caption_buttons(index);

    if (options.status_height.value_or(0) > 0) {
        create_status_strip(index, *options.status_height, options.status_items.value_or(std::vector<StatusItem>{}),
                            options.status_items.has_value());
        r.status_halo_text_colour = 0;
        r.status_halo_colour = 0xFFFFFF;
        r.status_font_name = "宋体";
        r.status_font_size = 12;
    }
    layout_status_strip(index);

    // The control pass: the control skins take over the window's standard child controls.
    if (state.control_pass) state.control_pass(index, window);

    r.attached = true;
    r.needs_full_repaint = true;
    r.subclass = std::make_unique<Subclass>(window, *this);
    r.previous_procedure = r.subclass->previous_procedure();
    set_int_property(window, skin_property::previous_procedure, reinterpret_cast<intptr_t>(r.previous_procedure));
    set_int_property(window, skin_property::window_index, index);
}

void SkinEngine::set_theme(const ThemeOptions& theme) {
    SkinState& state = skin_state();
    constexpr int accent_follows_theme = -1;
    const bool accent_follows = theme.accent == accent_follows_theme;
    if (!accent_follows) state.options.accent_colour = theme.accent ? static_cast<COLORREF>(*theme.accent) : default_accent_colour;
    if (theme.picture.empty() && !theme.colour && theme.file_name.empty()) return;

    if (!theme.file_name.empty() || !theme.picture.empty()) {
        std::vector<uint8_t> file_bytes;
        if (!theme.file_name.empty()) file_bytes = read_file(theme.file_name).value_or(std::vector<uint8_t>{});
        const std::span<const uint8_t> source = theme.file_name.empty() ? std::span<const uint8_t>(theme.picture)
                                                                          : std::span<const uint8_t>(file_bytes);
        const COLORREF sampled = drawing::average_picture_colour(source);
        state.theme.colour = theme.colour.value_or(sampled);
        if (accent_follows) state.options.accent_colour = state.theme.colour;
        state.theme.picture_mode = theme.picture_mode.value_or(picture_tiled);
        const int mode = state.theme.picture_mode;
        if (mode == picture_top_left || mode == picture_top_right)
            state.theme.picture = prepared_picture(source, mode, state.theme.colour);
        else if (!theme.file_name.empty())
            state.theme.picture = drawing::Image::from_bytes(source).save_png();
        else
            state.theme.picture = theme.picture;
    } else {
        state.theme.picture.clear();
        state.theme.colour = *theme.colour;
        if (accent_follows) state.options.accent_colour = state.theme.colour;
    }

    for (size_t i = 0; i < window_skin_table().size(); ++i) {
        const int index = static_cast<int>(i + 1);
        HWND window = window_record(index)->window;
        if (!IsWindowVisible(window)) continue;
        render_window(index, false);
        InvalidateRect(window, nullptr, FALSE);
        invalidate_children(window);
        for (const SkinnedControl& header : window_record(index)->controls.headers)
            if (header.window) InvalidateRect(header.window, nullptr, FALSE);
    }
}

void SkinEngine::set_control_options(bool skin_controls, std::optional<int> list_alpha, std::optional<int> slider_style) {
    ControlSkinOptions& o = skin_state().options;
    o.skin_controls = skin_controls;
    o.list_alpha = list_alpha.value_or(default_list_alpha);
    o.list_alpha_set = list_alpha.has_value();
    o.slider_style = slider_style.value_or(default_slider_style);
}

bool SkinEngine::add_caption_button(HWND window, std::vector<uint8_t> glyph, std::string tooltip,
                                    std::function<void()> routine) {
    const int index = window_index_of(window);
    WindowSkinRecord* r = window_record(index);
    if (!r) return false;
    CaptionButton b;
    b.glyph = std::move(glyph);
    b.kind = CaptionButtonKind::custom;
    b.tooltip = std::move(tooltip);
    b.routine = std::move(routine);
    r->caption_buttons.insert(r->caption_buttons.begin(), std::move(b));
    r->strip.width += caption_button_width + 1;
    r->caption_tooltips.add_tool(RECT{}, r->caption_buttons.front().tooltip, static_cast<UINT_PTR>(r->button_count()));
    r->last_tooltip_id = r->button_count();
    layout_caption_buttons(index);
    return true;
}

bool SkinEngine::set_caption_font(HWND window, const CaptionFont& font) {
    const int index = window_index_of(window);
    WindowSkinRecord* r = window_record(index);
    if (!r) return false;
    if (font.name) r->caption_font_name = *font.name;
    if (font.size) r->caption_font_size = *font.size;
    if (font.text_colour) r->caption_text_colour = *font.text_colour;
    if (font.halo_colour) r->caption_halo_colour = *font.halo_colour;
    if (font.bold) r->caption_font_bold = *font.bold;
    paint_caption_text(index);
    return true;
}

bool SkinEngine::set_window_picture(HWND window, std::vector<uint8_t> picture, std::optional<int> mode) {
    WindowSkinRecord* r = window_record(window_index_of(window));
    if (!r || picture.empty()) return false;
    r->own_picture_mode = mode.value_or(r->own_picture_mode);
    r->own_picture_colour = drawing::average_picture_colour(picture);
    r->own_picture = prepared_picture(picture, r->own_picture_mode, r->own_picture_colour);
    r->needs_full_repaint = true;
    InvalidateRect(window, nullptr, FALSE);
    return true;
}

bool SkinEngine::set_caption_button_pictures(HWND window, const CaptionGlyphs& glyphs) {
    const int index = window_index_of(window);
    WindowSkinRecord* r = window_record(index);
    if (!r || r->caption_buttons.empty()) return false;
    for (CaptionButton& b : r->caption_buttons) {
        switch (b.kind) {
        case CaptionButtonKind::minimise:
            if (glyphs.minimise) b.glyph = *glyphs.minimise;
            break;
        case CaptionButtonKind::maximise:
            if (glyphs.maximise) b.glyph = *glyphs.maximise;
            if (glyphs.restore) b.second_glyph = *glyphs.restore;
            break;
        case CaptionButtonKind::close:
            if (glyphs.close) b.glyph = *glyphs.close;
            break;
        default: break;
        }
    }
    for (int i = 1; i <= r->button_count(); ++i) paint_caption_button(index, i);
    return true;
}

void SkinEngine::set_help_routine(HWND window, std::function<void()> routine) {
    if (WindowSkinRecord* r = window_record(window_index_of(window))) r->help_routine = std::move(routine);
}

void SkinEngine::set_menu_routine(HWND window, std::function<void()> routine) {
    if (WindowSkinRecord* r = window_record(window_index_of(window))) r->menu_routine = std::move(routine);
}

RECT SkinEngine::get_caption_button_area(HWND window) const {
    const WindowSkinRecord* r = window_record(window_index_of(window));
    if (!r) return {};
    return {r->strip.x, r->strip.y, r->strip.x + r->strip.width, r->strip.y + r->strip.height};
}

void SkinEngine::set_control_text_colour(HWND control, COLORREF colour) {
    if (!control) return;
    wchar_t class_name[32] = L"";
    GetClassNameW(control, class_name, ARRAYSIZE(class_name));
    if (lstrcmpiW(class_name, L"ComboBox") == 0) {
        control = FindWindowExW(control, nullptr, L"Edit", nullptr);
        if (!control) return;
    }
    set_int_property(control, skin_property::text_colour, static_cast<intptr_t>(colour));
}

COLORREF SkinEngine::get_theme_colour() const { return skin_state().theme.colour; }

void SkinEngine::skin_tab_control(HWND control, const ContainerOptions& options) {
    const SkinState& state = skin_state();
    if (control && state.skin_container) state.skin_container(control, options);
}

void SkinEngine::set_container_tint_alpha(HWND container, int alpha) {
    const SkinState& state = skin_state();
    if (container && state.set_container_tint_alpha) state.set_container_tint_alpha(container, alpha);
}

bool SkinEngine::skin_picture_button(HWND button, std::vector<uint8_t> picture, int layout, const std::string& tooltip) {
    const SkinState& state = skin_state();
    PictureButtonLooks looks;
    looks.pictures.normal = std::move(picture);
    looks.layout = layout;
    return button && state.skin_picture_button && state.skin_picture_button(button, looks, tooltip);
}

bool SkinEngine::skin_state_picture_button(HWND button, const StatePictures& pictures, const std::string& tooltip) {
    const SkinState& state = skin_state();
    PictureButtonLooks looks;
    looks.per_state = true;
    looks.pictures = pictures;
    return button && state.skin_picture_button && state.skin_picture_button(button, looks, tooltip);
}

HWND SkinEngine::skin_toolbar(HWND toolbar, const ToolbarOptions& options) {
    const SkinState& state = skin_state();
    return toolbar && state.skin_toolbar ? state.skin_toolbar(toolbar, options) : nullptr;
}
