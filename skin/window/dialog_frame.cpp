// The frame of a skinned dialog: its background (the skin's picture under a light veil), the caption
// band, the double border, the program icon and the haloed title, kept as one layer while the box's
// size, title and the theme stay the same; and the drawn close button over it.
#include <algorithm>
#include <string_view>

#include "core/text/utf16.h"
#include "drawing/clip_children.h"
#include "drawing/fingerprint.h"
#include "drawing/linear_gradient_brush.h"
#include "drawing/painted_text.h"
#include "drawing/picture_cache.h"
#include "drawing/solid_brush.h"
#include "drawing/round_rect.h"
#include "skin/window/dialog_frame.h"
#include "skin/window/skin_state.h"
#include "skin/window/window_skin.h"

using drawing::fill_gradient;
using drawing::outline;
using drawing::round_rect;

namespace {

constexpr COLORREF white = 0xFFFFFF, black = 0;
Argb argb(COLORREF colour, int alpha) { return drawing::argb_from_colorref(colour, alpha); }

constexpr int veil_colour_alpha = 220, veil_white_alpha = 100;
constexpr float band_height = 26, band_gradient_end = 30;
constexpr int band_top_alpha = 100, band_bottom_alpha = 20;
constexpr int outer_border_alpha = 120, inner_border_alpha = 180;
constexpr float outer_border_corner = 5, inner_border_corner = 3;
constexpr int icon_position = 5, icon_size = 17;
constexpr float title_left = 25, title_height = 30;
constexpr drawing::TextFont title_font{"黑体", 11};
constexpr int title_halo_factor = 4;
constexpr COLORREF close_hover_red = 0x0000FF;
constexpr int glyph_top = 3;

// The fingerprint of everything the frame is painted from (the picture by its content's
// fingerprint: a new picture, even one that reuses the old one's memory, paints it again).
std::uint64_t frame_key(SIZE size, std::string_view title) {
    const SkinState& state = skin_state();
    return drawing::Fingerprint().add(title).add_value(size).add_value(state.theme.colour).add_value(state.theme.picture_key).value();
}

// Steps 1-5 of the frame: everything but the caption buttons.
void paint_background(WindowSkin& r, SIZE size, std::string_view title) {
    const SkinState& state = skin_state();
    const auto w = static_cast<float>(size.cx), h = static_cast<float>(size.cy);
    r.frame.background_cache.create();
    r.frame.background_cache.select(make_argb_bitmap(size.cx, size.cy));
    drawing::Graphics g(r.frame.background_cache.dc());
    const COLORREF base = state.theme.colour & 0xFFFFFF;
    g.clear(argb(base, 255));
    if (!state.theme.picture.empty()) {
        // At its natural size from the corner: only the part the box covers is drawn.
        const drawing::Image& picture = drawing::cached_picture(state.theme.picture);
        const float pw = std::min(w, static_cast<float>(picture.width())), ph = std::min(h, static_cast<float>(picture.height()));
        g.draw_image(picture, gp::RectF(0, 0, pw, ph), gp::RectF(0, 0, pw, ph));
    }
    const gp::RectF whole(0, 0, w, h);
    g.fill_rectangle(drawing::SolidBrush(argb(base, veil_colour_alpha)), whole);
    g.fill_rectangle(drawing::SolidBrush(argb(white, veil_white_alpha)), whole);

    g.fill_rectangle(drawing::LinearGradientBrush({0, 0}, {0, band_gradient_end}, argb(white, band_top_alpha),
                                                  argb(black, band_bottom_alpha)),
                     gp::RectF(0, 0, w, band_height));
    outline(g, round_rect(0, 0, w - 1, h - 1, outer_border_corner), argb(black, outer_border_alpha));
    outline(g, round_rect(1, 1, w - 3, h - 3, inner_border_corner), argb(white, inner_border_alpha));
    {
        drawing::GraphicsDc dc(g);
        DrawIconEx(dc.get(), icon_position, icon_position, state.caption_icon.get(), icon_size, icon_size, 0, nullptr,
                   DI_NORMAL);
    }
    drawing::draw_halo_text(g, title, gp::RectF(title_left, 0, w - title_left, title_height), black, white,
                            title_halo_factor, title_font, {gp::StringAlignmentNear, gp::StringAlignmentCenter});
}

// The button over the frame in the back buffer: the background under it, the red highlight when
// hovered, the glyph.
void paint_button_into_buffer(WindowSkin& r, const CaptionButton& b, bool hovered) {
    const int x = static_cast<int>(b.rect.x), y = static_cast<int>(b.rect.y);
    BitBlt(r.frame.back_buffer.dc(), x, y, b.width, b.height, r.frame.background_cache.dc(), x, y, SRCCOPY);
    drawing::Graphics g(r.frame.back_buffer.dc());
    g.set_clip(gp::RectF(b.rect.x, b.rect.y + 2, static_cast<float>(b.width - 2), static_cast<float>(b.height)));
    const auto fx = b.rect.x, fy = b.rect.y, fw = static_cast<float>(b.width), fh = static_cast<float>(b.height);
    if (hovered) {
        const drawing::Path body = round_rect(fx + 6, fy + 2, fw - 12, fh - 4, 5);
        fill_gradient(g, body, {fx + 3, fy + 2}, {fx + 3, fy + fh - 2}, argb(white, 10), argb(close_hover_red, 200));
        outline(g, body, argb(black, 100));
        outline(g, round_rect(fx + 7, fy + 3, fw - 14, fh - 6, 3), argb(white, 130));
    }
    if (!b.glyph.empty()) g.draw_image(drawing::cached_picture(b.glyph), fx, fy + glyph_top);
}

}  // namespace

void render_dialog_frame(WindowSkin& r) {
    HWND dialog = r.window;
    const RECT area = window_area(dialog);
    const SIZE size{area.right, area.bottom};
    if (size.cx <= 0 || size.cy <= 0) return;
    const std::string title = utf8_window_text(dialog);
    const std::uint64_t key = frame_key(size, title);
    if (r.frame.background_cache && r.frame.background_key == key && !r.needs_full_repaint) return;
    paint_background(r, size, title);
    r.frame.background_key = key;
    r.needs_full_repaint = false;
    // One back buffer for the life of the box, made again only for a new size.
    BITMAP bm{};
    if (!r.frame.back_buffer || !GetObjectW(r.frame.back_buffer.bitmap(), sizeof bm, &bm) || bm.bmWidth != size.cx ||
        bm.bmHeight != size.cy) {
        r.new_back_buffer(size);
    }
    BitBlt(r.frame.back_buffer.dc(), 0, 0, size.cx, size.cy, r.frame.background_cache.dc(), 0, 0, SRCCOPY);
    for (const CaptionButton& b : r.caption.buttons) paint_button_into_buffer(r, b, r.dialog.close_hovered);
}

void paint_dialog_frame(WindowSkin& r) {
    render_dialog_frame(r);
    if (!r.frame.back_buffer) return;
    r.show_back_buffer(window_area(r.window));
}

void paint_dialog_caption_button(WindowSkin& r, int button, bool hovered) {
    const CaptionButton* b = r.caption.button(button);
    if (!b || !r.frame.back_buffer || !r.frame.background_cache) return;
    paint_button_into_buffer(r, *b, hovered);
    const int x = static_cast<int>(b->rect.x), y = static_cast<int>(b->rect.y);
    r.show_back_buffer({x, y, x + b->width, y + b->height});
}

