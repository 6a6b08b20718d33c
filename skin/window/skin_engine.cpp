/*
 * Attaches skin records to windows and changes the shared theme and each window's options, mostly
 * through state shared with the rest of the skin. attach_window builds a record from the options
 * and the window style (caption buttons, button strip, tooltips, status strip) and hands it to
 * attach_skin, which runs the control pass. set_theme updates the shared theme and re-renders
 * every visible skinned window, while the per-window setters find a record by handle and repaint
 * or invalidate what they changed. Control-skinning calls are forwarded to callbacks held in the
 * shared state. A count of live engines, copies included, ends the skin when the last engine goes.
 */
#include "skin/window/skin_engine.h"

#include <commctrl.h>

#include <algorithm>

#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/file_io.h"
#include "drawing/fingerprint.h"
#include "drawing/image.h"
#include "drawing/picture_cache.h"
#include "drawing/skin_pictures.h"
#include "skin/window/background_snapshot.h"
#include "skin/window/skin_state.h"

namespace {

// Counts every constructed engine, copies included; the destructor calls skin_end when the count
// returns to 0.
int live_engines = 0;

// Caption height floor: a requested 20 becomes 25, and 40 stays 40.
constexpr int minimum_caption_height = 25;
constexpr int strip_height = 22;
constexpr int strip_padding = 3;  // beyond the buttons and the one-pixel gaps between them

// The carried file's bytes, copied into an owned vector for a button glyph.
std::vector<uint8_t> carried_glyph(int id) {
    const auto bytes = carried_file(id);
    return {bytes.begin(), bytes.end()};
}

// Built-in buttons take caption_button_width unless given another width; only the close button
// passes close_button_width.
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
    // The bool picks which corner's edges fade into colour; any other mode keeps the bytes
    // unchanged.
    if (mode == picture_top_left) return drawing::fade_picture_edges(picture, colour, std::nullopt, true);
    if (mode == picture_top_right) return drawing::fade_picture_edges(picture, colour, std::nullopt, false);
    return {picture.begin(), picture.end()};
}

// A picture's fingerprint, made once when it is set: the frames' cache keys name it without
// reading its bytes at every repaint.
std::uint64_t picture_key(std::span<const uint8_t> picture) {
    // An empty picture gets key 0, the same value set_theme stores when it clears the theme
    // picture.
    return picture.empty() ? 0 : drawing::Fingerprint().add(picture).value();
}

}  // namespace

SkinEngine::SkinEngine() {
    ++live_engines;
    // The colour lives in the shared skin state, so each new engine sets it to the system button
    // face colour.
    skin_state().theme.colour = GetSysColor(COLOR_BTNFACE);
}

// Copies only the margin and the pointer button, and counts as one more live engine, so skin_end
// waits for the copy too.
SkinEngine::SkinEngine(const SkinEngine& other)
    : WindowSkinProcedure(), frame_margin_(other.frame_margin_), pointer_button_(other.pointer_button_) {
        ++live_engines;
}

SkinEngine::~SkinEngine() {
    if (--live_engines == 0) skin_end();
}

void SkinEngine::attach_window(HWND window, const AttachOptions& options) {
    // A null handle or an already attached window is ignored.
    if (!window || find_window_record(window)) return;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    RECT client;
    GetClientRect(window, &client);
    // The margin is set on the engine, not on the record, so the last attach sets it for all of
    // the engine's windows.
    frame_margin_ = attached_frame_margin;
    SkinState& state = skin_state();

    auto record = std::make_unique<WindowSkin>(window, *this);
    WindowSkin& r = *record;
    r.caption_height = std::max(options.caption_height.value_or(0), minimum_caption_height);
    r.caption_active = options.caption_active.value_or(true);
    r.resizable = options.resizable.value_or(true);
    r.help_wanted = options.help_button.value_or(false);
    r.menu_wanted = options.menu_button.value_or(false);
    r.caption_text.shown = options.caption_text_shown.value_or(true);
    r.caption_gloss = options.caption_gloss.value_or(false);
    r.has_minimise = (style & WS_MINIMIZEBOX) != 0;
    r.has_maximise = (style & WS_MAXIMIZEBOX) != 0;
    // The own mode defaults to the theme's mode at attach time, even when no picture is given.
    r.own_picture_mode = options.picture_mode.value_or(state.theme.picture_mode);
    r.max_track = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!options.picture.empty()) {
        // The colour is sampled first because prepared_picture fades corner placements into it.
        r.own_picture_colour = drawing::average_picture_colour(options.picture);
        r.own_picture = prepared_picture(options.picture, r.own_picture_mode, r.own_picture_colour);
        r.own_picture_key = picture_key(r.own_picture);
    }

    // Buttons are added in the order help, menu, minimise, maximise, close; close is always
    // present and last, which makes it button count().
    if (r.help_wanted) r.caption.buttons.push_back(standard_button(CaptionButtonKind::help, IDR_GLYPH_HELP, "帮助"));
    if (r.menu_wanted) r.caption.buttons.push_back(standard_button(CaptionButtonKind::main_menu, IDR_GLYPH_MENU, "主菜单"));
    if (r.has_minimise)
        r.caption.buttons.push_back(standard_button(CaptionButtonKind::minimise, IDR_GLYPH_MINIMISE, "最小化"));
    if (r.has_maximise) {
        r.caption.buttons.push_back(standard_button(CaptionButtonKind::maximise, IDR_GLYPH_MAXIMISE, "最大化"));
        // The maximise button also carries the restore glyph, as its second glyph.
        r.caption.buttons.back().second_glyph = carried_glyph(IDR_GLYPH_RESTORE);
    }
    r.caption.buttons.push_back(standard_button(CaptionButtonKind::close, IDR_GLYPH_CLOSE, "关闭", close_button_width));

    int widths = 0;
    for (const CaptionButton& b : r.caption.buttons) widths += b.width;
    // This is the sum of the widths plus one pixel between each pair plus padding. For example,
    // buttons 28, 28 and 36 wide give 92 + 2 + 3 = 97.
    r.caption.strip.width = widths + (r.caption.count() - 1) + strip_padding;
    r.caption.strip.height = strip_height;
    r.caption.strip.y = 0;
    // The strip is right-aligned, with its right edge frame_margin_ + 2 pixels inside the client
    // area.
    r.caption.strip.x = client.right - frame_margin_ - r.caption.strip.width - 2;

    SetWindowLongPtrW(window, GWL_STYLE, style | WS_SYSMENU);
    r.caption.tooltips = drawing::ToolTipWindow(window, false);
    // Tooltip ids are the 1-based button indexes, and last_tooltip_id ends at count(). The
    // rectangles start empty, for layout_caption_buttons to place.
    for (int i = 1; i <= r.caption.count(); ++i) {
        r.caption.tooltips.add_tool(RECT{}, r.caption.button(i)->tooltip, static_cast<UINT_PTR>(i));
        r.caption.last_tooltip_id = i;
    }
    layout_caption_buttons(r);

    // A status strip is made only for a positive height. The bool tells whether items were given,
    // and the halo colours and font are then fixed. layout_status_strip runs in either case.
    if (options.status_height.value_or(0) > 0) {
        create_status_strip(r, *options.status_height, options.status_items.value_or(std::vector<StatusItem>{}),
                            options.status_items.has_value());
        r.status.halo_text_colour = 0;
        r.status.halo_colour = 0xFFFFFF;
        r.status.font_name = "宋体";
        r.status.font_size = 12;
    }
    layout_status_strip(r);
    r.needs_full_repaint = true;

    // The control pass: the control skins take over the window's standard child controls.
    attach_skin(std::move(record), [&state](WindowSkin& skin, int index) {
        if (state.control_pass) state.control_pass(index, skin.window);
    });
}

void SkinEngine::set_theme(const ThemeOptions& theme) {
    SkinState& state = skin_state();
    constexpr int accent_follows_theme = -1;
    const bool accent_follows = theme.accent == accent_follows_theme;
    // -1 makes the accent follow the theme colour, set below; no value restores the default, and
    // any other value is used as the colour. The accent changes even when the call returns next.
    if (!accent_follows) state.options.accent_colour = theme.accent ? static_cast<COLORREF>(*theme.accent) : default_accent_colour;
    // With no picture, colour or file, only the accent changes.
    if (theme.picture.empty() && !theme.colour && theme.file_name.empty()) return;

    if (!theme.file_name.empty() || !theme.picture.empty()) {
        std::vector<uint8_t> file_bytes;
        // A file name takes precedence over picture bytes; a file that cannot be read gives empty
        // bytes.
        if (!theme.file_name.empty()) file_bytes = read_file(theme.file_name).value_or(std::vector<uint8_t>{});
        const std::span<const uint8_t> source = theme.file_name.empty() ? std::span<const uint8_t>(theme.picture)
                                                                          : std::span<const uint8_t>(file_bytes);
        // The placement defaults to tiled.
        const int mode_asked = theme.picture_mode.value_or(picture_tiled);
        // Decoded beside the start for the window's first render, which draws it as it is.
        if (theme.file_name.empty() && (mode_asked == picture_stretched || mode_asked == picture_centred))
            drawing::prepare_picture(source);
        const COLORREF sampled = drawing::average_picture_colour(source);
        // An explicit colour wins over the sampled one.
        state.theme.colour = theme.colour.value_or(sampled);
        if (accent_follows) state.options.accent_colour = state.theme.colour;
        state.theme.picture_mode = mode_asked;
        const int mode = state.theme.picture_mode;
        // Corner placements fade into the theme colour, bytes from a file are re-encoded as PNG,
        // and other given bytes are stored as they are.
        if (mode == picture_top_left || mode == picture_top_right)
            state.theme.picture = prepared_picture(source, mode, state.theme.colour);
        else if (!theme.file_name.empty())
            state.theme.picture = drawing::Image::from_bytes(source).save_png();
        else
            state.theme.picture = theme.picture;
        // A new key changes background_key, so each window's layer is rebuilt at its next render.
        state.theme.picture_key = picture_key(state.theme.picture);
    } else {
        state.theme.picture.clear();
        state.theme.picture_key = 0;
        // Here the early return guarantees that colour holds a value, since neither a file nor a
        // picture was given.
        state.theme.colour = *theme.colour;
        if (accent_follows) state.options.accent_colour = state.theme.colour;
    }

    // Each visible window is re-rendered without being shown, then invalidated along with its
    // children and headers. Hidden windows are skipped and are rebuilt at their next render, since
    // their keys no longer match.
    for (size_t i = 0; i < window_skin_table().size(); ++i) {
        WindowSkin& skin = *window_skin_table()[i];
        HWND window = skin.window;
        if (!IsWindowVisible(window)) continue;
        render_window(skin, false);
        InvalidateRect(window, nullptr, FALSE);
        invalidate_children(window);
        for (const SkinnedControl& header : skin.controls.headers)
            if (header.window) InvalidateRect(header.window, nullptr, FALSE);
    }
}

void SkinEngine::set_control_options(bool skin_controls, std::optional<int> list_alpha, std::optional<int> slider_style) {
    ControlSkinOptions& o = skin_state().options;
    o.skin_controls = skin_controls;
    o.list_alpha = list_alpha.value_or(default_list_alpha);
    // This records whether the list alpha was given, as the default value alone cannot tell.
    o.list_alpha_set = list_alpha.has_value();
    o.slider_style = slider_style.value_or(default_slider_style);
}

bool SkinEngine::add_caption_button(HWND window, std::vector<uint8_t> glyph, std::string tooltip,
                                    std::function<void()> routine) {
    WindowSkin* skin = find_window_skin(window);
    if (!skin) return false;
    WindowSkin& r = *skin;
    CaptionButton b;
    b.glyph = std::move(glyph);
    b.kind = CaptionButtonKind::custom;
    b.tooltip = std::move(tooltip);
    b.routine = std::move(routine);
    // A custom button goes in front, before help and the built-ins, and widens the strip by one
    // button plus its one-pixel gap.
    r.caption.buttons.insert(r.caption.buttons.begin(), std::move(b));
    r.caption.strip.width += caption_button_width + 1;
    // The new tool's id is the new count, and last_tooltip_id follows it.
    r.caption.tooltips.add_tool(RECT{}, r.caption.buttons.front().tooltip, static_cast<UINT_PTR>(r.caption.count()));
    r.caption.last_tooltip_id = r.caption.count();
    layout_caption_buttons(r);
    return true;
}

bool SkinEngine::set_caption_font(HWND window, const CaptionFont& font) {
    WindowSkin* skin = find_window_skin(window);
    if (!skin) return false;
    WindowSkin& r = *skin;
    // Only fields that hold a value change. The text is then redrawn alone with its own surface,
    // which restores its background and shows that area.
    if (font.name) r.caption_text.font_name = *font.name;
    if (font.size) r.caption_text.font_size = *font.size;
    if (font.text_colour) r.caption_text.colour = *font.text_colour;
    if (font.halo_colour) r.caption_text.halo_colour = *font.halo_colour;
    if (font.bold) r.caption_text.font_bold = *font.bold;
    paint_caption_text(r);
    return true;
}

bool SkinEngine::set_window_picture(HWND window, std::vector<uint8_t> picture, std::optional<int> mode) {
    WindowSkin* skin = find_window_skin(window);
    // An empty picture is refused, with nothing changed.
    if (!skin || picture.empty()) return false;
    WindowSkin& r = *skin;
    // Without a mode, the window keeps its previous placement.
    r.own_picture_mode = mode.value_or(r.own_picture_mode);
    r.own_picture_colour = drawing::average_picture_colour(picture);
    r.own_picture = prepared_picture(picture, r.own_picture_mode, r.own_picture_colour);
    r.own_picture_key = picture_key(r.own_picture);
    // The flag and the invalidation make the next paint re-render, and the new own key rebuilds
    // the layer.
    r.needs_full_repaint = true;
    InvalidateRect(window, nullptr, FALSE);
    return true;
}

bool SkinEngine::set_caption_button_pictures(HWND window, const CaptionGlyphs& glyphs) {
    WindowSkin* skin = find_window_skin(window);
    if (!skin || skin->caption.buttons.empty()) return false;
    WindowSkin& r = *skin;
    for (CaptionButton& b : r.caption.buttons) {
        // Only minimise, maximise and close take new glyphs; help, menu and custom buttons, and
        // any glyph not given, stay as they are.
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
    for (int i = 1; i <= r.caption.count(); ++i) paint_caption_button(r, i);
    return true;
}

void SkinEngine::set_help_routine(HWND window, std::function<void()> routine) {
    if (WindowSkin* skin = find_window_skin(window)) skin->caption.help_routine = std::move(routine);
}

void SkinEngine::set_menu_routine(HWND window, std::function<void()> routine) {
    if (WindowSkin* skin = find_window_skin(window)) skin->caption.menu_routine = std::move(routine);
}

// The strip's rectangle in client coordinates; an unknown window gives an empty rectangle.
RECT SkinEngine::get_caption_button_area(HWND window) const {
    WindowSkin* skin = find_window_skin(window);
    if (!skin) return {};
    const WindowSkin& r = *skin;
    return {r.caption.strip.x, r.caption.strip.y, r.caption.strip.x + r.caption.strip.width, r.caption.strip.y + r.caption.strip.height};
}

void SkinEngine::set_control_text_colour(HWND control, COLORREF colour) {
    if (!control) return;
    wchar_t class_name[32] = L"";
    GetClassNameW(control, class_name, ARRAYSIZE(class_name));
    // The class name is compared without case. For a combo box, the colour is set on its edit
    // child, and nothing happens when there is none.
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

void SkinEngine::skin_new_controls(HWND parent) {
    const SkinState& state = skin_state();
    // Index 0 means no skinned ancestor, and then no control pass runs.
    const int window_index = parent ? find_skinned_ancestor(parent) : 0;
    if (window_index && state.control_pass) state.control_pass(window_index, parent);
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
    // This returns false for a null button or when no picture-button callback is registered.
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
    // This returns null for a null toolbar or when no toolbar callback is registered.
    return toolbar && state.skin_toolbar ? state.skin_toolbar(toolbar, options) : nullptr;
}

// These index overloads look up the record and do nothing for an unknown index; the hit test then
// returns 0.
void SkinEngine::render_window(int window_index, bool show) {
    if (WindowSkin* skin = window_record(window_index)) render_window(*skin, show);
}

int SkinEngine::hit_test_caption_button(int window_index, int x, int y) {
    WindowSkin* skin = window_record(window_index);
    return skin ? hit_test_caption_button(*skin, x, y) : 0;
}

void SkinEngine::paint_caption_button(int window_index, int button, drawing::Graphics* surface, bool pressed,
                                      int highlight_alpha) {
    if (WindowSkin* skin = window_record(window_index)) paint_caption_button(*skin, button, surface, pressed, highlight_alpha);
}
