// The full repaint of a skinned window into its back buffer, and the pieces that are redrawn alone:
// the window shape, the background with its picture and the border (kept as one layer while the
// look and size stay the same), the caption icon and text.
#include <algorithm>
#include <functional>

#include "core/text/utf16.h"
#include "drawing/clip_children.h"
#include "drawing/colour.h"
#include "drawing/fingerprint.h"
#include "drawing/graphics.h"
#include "drawing/linear_gradient_brush.h"
#include "drawing/painted_text.h"
#include "drawing/picture_cache.h"
#include "drawing/round_rect.h"
#include "drawing/skin_pictures.h"
#include "drawing/solid_brush.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

using drawing::argb_from_colorref;

namespace {

// COLORREF values without alpha; argb_from_colorref pairs them with gloss_alpha or border_alpha
// for the gloss band and the two border pens.
constexpr COLORREF white = 0xFFFFFF, black = 0;
// Outside the rounded shape. The window region hides most of it, but a pixel or two at the corners
// show (the region and the drawn shape round differently): they take the dark border's colour.
constexpr Argb outside_shape = 0xFF000000;
// Passed as both the corner width and the corner height to CreateRoundRectRgn, so the window's
// corners are cut on a 5 by 5 ellipse.
constexpr int region_corner = 5;
// The corner of the path the background is filled inside; paint_background also clips later
// drawing to this same path.
constexpr float background_corner = 4;
// The outer line runs from (0,0) with size w-1 by h-1, and the inner one from (1,1) with size w-3
// by h-3. The inner corner is one smaller so the two lines stay one pixel apart around the curve.
constexpr float outer_border_corner = 7, inner_border_corner = 6;
constexpr int border_alpha = 180;
// The gloss band's alpha at the top; it fades to 0 at caption_height.
constexpr int gloss_alpha = 150;
constexpr int caption_icon_size = 17;
// The height of the caption text box; paint_caption_text also uses it as the height of the area it
// restores and shows.
constexpr int caption_text_height = 32;
constexpr int caption_text_right_gap = 10;

// GetClientRect always reports a client origin of 0,0, so right and bottom are the width and the
// height.
SIZE client_size(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// A rounded window shape; the region belongs to the system once set. Setting it costs a few ms (the
// X server reshapes the window): a window that kept its size keeps its shape.
void set_window_shape(HWND window, SIZE& shaped_size) {
    const SIZE wanted = client_size(window);
    RECT box;
    // GetWindowRgnBox returns ERROR when the window has no region, so a window whose region was
    // taken away is shaped again even when its size matches.
    if (wanted.cx == shaped_size.cx && wanted.cy == shaped_size.cy && GetWindowRgnBox(window, &box) != ERROR) return;
    shaped_size = wanted;
    // The old region is removed and the frame refreshed without moving, sizing or reordering the
    // window. The size is then read again, so the new shape follows the client area as it stands
    // afterwards.
    SetWindowRgn(window, nullptr, TRUE);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    const SIZE size = client_size(window);
    // CreateRoundRectRgn leaves out the right and bottom edges, hence +1: a 400 by 300 client area
    // gets a region of (0,0)-(401,301).
    HRGN region = CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, region_corner, region_corner);
    // Once SetWindowRgn succeeds, the system owns the region. Only a failed call leaves the handle
    // here to delete.
    if (region && !SetWindowRgn(window, region, TRUE)) DeleteObject(region);
}

// Copies one cache's rectangle back into the back buffer, within the cache's own size.
void restore_from(const WindowSkin& r, const BufferDc& cache, const RECT& area, POINT cache_origin) {
    // This does nothing while the cache is empty (for example, a status strip of zero size) or
    // before the first render.
    if (!cache || !cache.bitmap() || !r.frame.back_buffer) return;
    BITMAP bm{};
    GetObjectW(cache.bitmap(), sizeof bm, &bm);
    // Translates the window-coordinate area into cache coordinates. With the status cache at
    // (0,500), the area {10,505,60,520} becomes {10,5,60,20}.
    RECT wanted{area.left - cache_origin.x, area.top - cache_origin.y, area.right - cache_origin.x,
                area.bottom - cache_origin.y};
    const RECT inside{0, 0, bm.bmWidth, bm.bmHeight};
    RECT part;
    // Clips to the cache bitmap and copies nothing when they don't overlap; the part is shifted
    // back by the origin to land in the back buffer.
    if (!IntersectRect(&part, &wanted, &inside)) return;
    BitBlt(r.frame.back_buffer.dc(), part.left + cache_origin.x, part.top + cache_origin.y, part.right - part.left,
           part.bottom - part.top, cache.dc(), part.left, part.top, SRCCOPY);
}

// Snapshots one rectangle of the back buffer into a new bitmap. An empty area leaves the cache
// reset, and restore_from then skips it.
void rebuild_cache(BufferDc& cache, const BufferDc& back_buffer, const IntRect& area) {
    cache.reset();
    if (area.width <= 0 || area.height <= 0) return;
    cache.create();
    cache.select(make_argb_bitmap(area.width, area.height));
    BitBlt(cache.dc(), 0, 0, area.width, area.height, back_buffer.dc(), area.x, area.y, SRCCOPY);
}

}  // namespace

// Order matters: window shape, a fresh back buffer, then the background. Next the caption and
// status snapshots are taken before any text, button or status item is drawn, so later restores
// bring back the bare background under them. Only then does it copy to the screen, if asked.
void SkinEngine::render_window(WindowSkin& r, bool show) {
    HWND window = r.window;
    set_window_shape(window, r.frame.shaped_size);
    const SIZE size = client_size(window);

    r.new_back_buffer(size);

    {
        drawing::Graphics surface(r.frame.back_buffer.dc());
        paint_background(surface, r);
        // The caption snapshot spans the full width and caption_height from the top;
        // restore_caption_area copies from it with origin (0,0).
        if (r.caption_active) rebuild_cache(r.frame.caption_cache, r.frame.back_buffer, {0, 0, size.cx, r.caption_height});
        rebuild_cache(r.frame.status_cache, r.frame.back_buffer, r.status.rect);
        if (r.caption_active) {
            if (r.caption_text.shown) paint_caption_text(r, &surface);
            // Buttons are numbered from 1 up to count().
            for (int i = 1; i <= r.caption.count(); ++i) paint_caption_button(r, i, &surface);
        }
        if (r.status.height > 0)
            for (int i = 1; i <= static_cast<int>(r.status.items.size()); ++i) paint_status_item(r, &surface, i);
    }

    r.needs_full_repaint = false;
    // With show false, only the back buffer is brought up to date; set_theme uses this and then
    // invalidates the window so that the back buffer reaches the screen at the next paint.
    if (!show) return;
    {
        WindowDc dc(window);
        // Child controls are clipped out so that the copy does not paint over them.
        drawing::clip_children(window, dc.get());
        BitBlt(dc.get(), 0, 0, size.cx, size.cy, r.frame.back_buffer.dc(), 0, 0, SRCCOPY);
    }
    // Children are refreshed only after the pending first size is done.
    if (!skin_state().first_size_pending) refresh_child_controls(r);
}

// Only controls whose parent is this window are touched. List controls and their visible children,
// combo boxes and edits are invalidated with erasing; buttons, trackbars, progress bars and
// up-downs are invalidated without it.
void SkinEngine::refresh_child_controls(const WindowSkin& r) {
    auto own = [&r](const SkinnedControl& c) { return c.window && GetParent(c.window) == r.window; };
    for (const SkinnedControl& c : r.controls.list_controls) {
        if (!own(c)) continue;
        InvalidateRect(c.window, nullptr, TRUE);
        for (HWND child = GetWindow(c.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowVisible(child)) InvalidateRect(child, nullptr, TRUE);
    }
    for (const auto* erased : {&r.controls.combo_boxes, &r.controls.edits})
        for (const SkinnedControl& c : *erased)
            if (own(c)) InvalidateRect(c.window, nullptr, TRUE);
    for (const auto* list : {&r.controls.buttons, &r.controls.trackbars, &r.controls.progress_bars, &r.controls.updowns})
        for (const SkinnedControl& c : *list)
            if (own(c)) InvalidateRect(c.window, nullptr, FALSE);
}

// Copies the back buffer from (0,0) with the window rectangle's size, children clipped out. Before
// the first render there is no buffer and nothing is drawn.
void SkinEngine::present_window(WindowSkin& r, HDC dc) {
    if (!r.frame.back_buffer) return;
    RECT w;
    GetWindowRect(r.window, &w);
    drawing::clip_children(r.window, dc);
    BitBlt(dc, 0, 0, w.right - w.left, w.bottom - w.top, r.frame.back_buffer.dc(), 0, 0, SRCCOPY);
}

void SkinEngine::paint_background(drawing::Graphics& surface, WindowSkin& r) {
    const SIZE size = client_size(r.window);
    const auto w = static_cast<float>(size.cx), h = static_cast<float>(size.cy);
    drawing::Path shape;
    drawing::add_round_rect(shape, 0, 0, w, h, background_corner);

    // Drawing the picture (decoded, scaled, blended) is most of a repaint: the result is kept and
    // copied while nothing it depends on changed.
    const std::uint64_t key = background_key(r, size);
    // The layer is rebuilt when missing or when background_key differs. Because the border is
    // drawn into the layer too, a cache hit copies both.
    if (!r.frame.background_cache || r.frame.background_key != key) {
        r.frame.background_cache.reset();
        r.frame.background_cache.create();
        r.frame.background_cache.select(make_argb_bitmap(size.cx, size.cy));
        drawing::Graphics layer(r.frame.background_cache.dc());
        paint_background_layer(layer, r, size, shape);
        paint_border(r, layer);
        r.frame.background_key = key;
    }
    {
        drawing::GraphicsDc dc(surface);
        BitBlt(dc.get(), 0, 0, size.cx, size.cy, r.frame.background_cache.dc(), 0, 0, SRCCOPY);
    }
    // Later drawing on this surface (caption text, buttons, status items) stays inside the rounded
    // background.
    surface.set_clip(shape);
}

// When the window has its own picture, its key, mode and colour replace the theme's. The flag
// itself is also hashed, so switching between own and theme with equal values still changes the
// key. caption_height is included because the gloss band's depth depends on it.
std::uint64_t SkinEngine::background_key(const WindowSkin& r, SIZE size) {
    const SkinState& state = skin_state();
    const bool own = !r.own_picture.empty();
    drawing::Fingerprint key;
    key.add_value(own ? r.own_picture_key : state.theme.picture_key)
        .add_value(own ? r.own_picture_mode : state.theme.picture_mode)
        .add_value(own ? r.own_picture_colour : state.theme.colour)
        .add_value(own)
        .add_value(size)
        .add_value(r.caption_gloss)
        .add_value(r.caption_active)  // the border is part of the layer
        .add_value(r.caption_height);
    return key.value();
}

void SkinEngine::paint_background_layer(drawing::Graphics& surface, const WindowSkin& r, SIZE size,
                                        const drawing::Path& shape) {
    const auto w = static_cast<float>(size.cx), h = static_cast<float>(size.cy);
    // Filled before the clip is set, so only the pixels outside the rounded path keep
    // outside_shape.
    surface.clear(outside_shape);
    surface.set_clip(shape);

    const SkinState& state = skin_state();
    const bool own = !r.own_picture.empty();
    // The base colour lies under the picture and shows wherever the picture does not cover.
    surface.fill_path(drawing::SolidBrush(argb_from_colorref(own ? r.own_picture_colour : state.theme.colour)), shape);

    const std::vector<uint8_t>& picture = own ? r.own_picture : state.theme.picture;
    if (!picture.empty()) {
        const int mode = own ? r.own_picture_mode : state.theme.picture_mode;
        if (mode == picture_tiled) {
            // A tiled picture arrives as one strip prepared for the window's width, drawn at
            // (0,0).
            surface.draw_image(drawing::tile_picture_strip(picture, size.cx), 0, 0);
        } else {
            const drawing::CachedPicture image = drawing::cached_picture(picture);
            const auto pw = static_cast<float>(image->width()), ph = static_cast<float>(image->height());
            switch (mode) {
            case picture_top_left: surface.draw_image(image, 0, 0); break;
            // A picture wider than the window starts at a negative x, so its right part shows.
            case picture_top_right: surface.draw_image(image, w - pw, 0); break;
            case picture_centred:
                // The offset is truncated to int before halving. With w=401 and pw=100 the x is
                // 301/2=150; a larger picture gives a negative offset, for example
                // (100-301)/2=-100, since C++ integer division truncates toward zero.
                surface.draw_image(image, gp::RectF(static_cast<float>(static_cast<int>(w - pw) / 2),
                                                    static_cast<float>(static_cast<int>(h - ph) / 2), pw, ph));
                break;
            case picture_stretched: surface.draw_image(image, gp::RectF(0, 0, w, h)); break;
            // Any other mode leaves just the base colour.
            default: break;
            }
        }
    }
    if (r.caption_gloss) {
        const auto band = static_cast<float>(r.caption_height);
        surface.fill_rectangle(drawing::LinearGradientBrush(gp::PointF(0, 0), gp::PointF(0, band),
                                                            argb_from_colorref(white, gloss_alpha), argb_from_colorref(white, 0)),
                               gp::RectF(0, 0, w, band));
    }
}

// Drawn only for an active caption, which is why caption_active is part of the layer's key.
void SkinEngine::paint_border(WindowSkin& r, drawing::Graphics& surface) {
    if (!r.caption_active) return;
    const SIZE size = client_size(r.window);
    const auto w = static_cast<float>(size.cx), h = static_cast<float>(size.cy);
    drawing::Path outer, inner;
    drawing::add_round_rect(outer, 0, 0, w - 1, h - 1, outer_border_corner);
    drawing::add_round_rect(inner, 1, 1, w - 3, h - 3, inner_border_corner);
    surface.draw_path(drawing::Pen(argb_from_colorref(black, border_alpha), 1), outer);
    surface.draw_path(drawing::Pen(argb_from_colorref(white, border_alpha), 1), inner);
}

// With a surface (a full render), it draws onto that surface. Without one, it opens its own
// surface on the back buffer, restores the caption background from the snapshot, draws, and copies
// that area to the screen. A given text replaces the window title.
void SkinEngine::paint_caption_text(WindowSkin& r, drawing::Graphics* surface, const std::optional<std::string>& text) {
    if (!r.frame.back_buffer) return;
    const int m = frame_margin_;
    const SIZE size = client_size(r.window);
    // The icon sits 3 pixels above the text's top. With frame_margin_ 2, the icon is at (8,4) and
    // the text at (28,7).
    const int icon_x = m + 6, icon_y = m + 5 - 3;
    const int text_x = m + 6 + 20, text_y = m + 5;
    // This leaves room for the button strip, the gap and both margins. For example, 400 - 120 - 10
    // - 4 = 266 for a 400-wide client and a 120-wide strip.
    const int width = size.cx - r.caption.strip.width - caption_text_right_gap - 2 * m;

    std::optional<drawing::Graphics> own_surface;
    if (!surface) {
        own_surface.emplace(r.frame.back_buffer.dc());
        surface = &*own_surface;
        // From the icon's top, so that the icon is not drawn over itself.
        restore_caption_area(r, {icon_x, icon_y, icon_x + width, text_y + caption_text_height});
    }
    {
        drawing::GraphicsDc dc(*surface);
        DrawIconEx(dc.get(), icon_x, icon_y, skin_state().caption_icon.get(), caption_icon_size, caption_icon_size, 0,
                   nullptr, DI_NORMAL);
    }
    std::string caption;
    if (text) {
        caption = *text;
    } else {
        // One more character is allocated for the terminating null. The string is then cut to the
        // count GetWindowTextW returns, so no nulls trail the text.
        std::wstring title(static_cast<size_t>(GetWindowTextLengthW(r.window)) + 1, L'\0');
        title.resize(static_cast<size_t>(GetWindowTextW(r.window, title.data(), static_cast<int>(title.size()))));
        caption = to_utf8(title);
    }
    const drawing::TextFont font{r.caption_text.font_name, static_cast<float>(r.caption_text.font_size),
                                 r.caption_text.font_bold ? gp::FontStyleBold : gp::FontStyleRegular};
    drawing::draw_outlined_text(*surface, caption,
                                gp::RectF(static_cast<float>(text_x), static_cast<float>(text_y), static_cast<float>(width),
                                          caption_text_height),
                                r.caption_text.colour, r.caption_text.halo_colour, 1, font);
    // Only the own-surface path copies to the screen; a caller's surface is shown by the caller,
    // for example render_window.
    if (own_surface) {
        own_surface.reset();
        r.show_back_buffer({icon_x, icon_y, icon_x + width, icon_y + caption_text_height});
    }
}

void SkinEngine::restore_caption_area(WindowSkin& r, const RECT& area) {
    restore_from(r, r.frame.caption_cache, area, {0, 0});
}

// The status cache starts at the strip's corner, so areas given in window coordinates are shifted
// by that corner.
void SkinEngine::restore_strip_area(WindowSkin& r, const RECT& area) {
    restore_from(r, r.frame.status_cache, area, {r.status.rect.x, r.status.rect.y});
}
