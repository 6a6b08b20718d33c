// How the navigation bar paints: the back buffer over the skinned background, and one item in its
// states (plain, highlighted with an alpha, pressed, selected) with its picture and caption.
#include <cmath>
#include <optional>

#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "drawing/colour.h"
#include "drawing/face_cache.h"
#include "drawing/graphics.h"
#include "drawing/image.h"
#include "drawing/linear_gradient_brush.h"
#include "drawing/painted_text.h"
#include "drawing/path_gradient_brush.h"
#include "drawing/picture_cache.h"
#include "drawing/round_rect.h"
#include "drawing/solid_brush.h"
#include "navbar/nav_bar.h"
#include "skin/window/background_snapshot.h"
#include "skin/window/skin_state.h"

using drawing::argb_from_colorref;

namespace {

// Black and white are used only with an alpha, as translucent shading over whatever background
// lies under an item.
constexpr COLORREF white = 0xFFFFFF, black = 0;
constexpr float corner = 5;
constexpr int frame_black_alpha = 120, frame_white_alpha = 150;  // the selected and pressed frame
constexpr int gloss_alpha = 100;
constexpr int divider_top_alpha = 100, divider_bottom_alpha = 10;
constexpr int separator_black_alpha = 60, separator_white_alpha = 150;
constexpr float separator_inset = 4;
constexpr float picture_share = 0.8f;        // of the item's height (picture left) or text-free height
constexpr float bare_picture_share = 0.7f;   // of the item's width, without a caption
constexpr float picture_top_share = 0.05f;
constexpr float glow_top_share = 0.65f;
constexpr float divider_span_from = 0.1f, divider_span_to = 0.9f;
// Used to centre the arrow vertically: for an item 40 high at y 0 the arrow's top lands at 17.5.
constexpr int arrow_height = 5;  // the carried drop-down arrow is 7 x 5
// Passed to draw_halo_text when the caption effect kind is 0.
constexpr int halo_factor = 5;
// Passed to draw_outlined_text when the caption effect kind is not 0.
constexpr float outline_offset = 1;
// Set only before the picture-left highlight band is filled.
constexpr auto antialiased = static_cast<gp::SmoothingMode>(4);

// The gradient runs straight down at column x, so every row of a filled shape gets one colour:
// `from` at `top`, `to` at `bottom`.
drawing::LinearGradientBrush vertical_gradient(float x, float top, float bottom, Argb from, Argb to) {
    return drawing::LinearGradientBrush(gp::PointF(x, top), gp::PointF(x, bottom), from, to);
}

// The frame is two nested one-pixel round rectangles, dark outside and light one pixel inside. The
// widths shrink by 1 and 3 so both strokes stay inside the item's rectangle.
void stroke_frame(drawing::Graphics& surface, const NavRect& r, int black_alpha, int white_alpha) {
    drawing::Path outer, inner;
    drawing::add_round_rect(outer, r.x, r.y, r.width - 1, r.height - 1, corner);
    drawing::add_round_rect(inner, r.x + 1, r.y + 1, r.width - 3, r.height - 3, corner);
    surface.draw_path(drawing::Pen(argb_from_colorref(black, black_alpha), 1), outer);
    surface.draw_path(drawing::Pen(argb_from_colorref(white, white_alpha), 1), inner);
}

// Cuts fractions toward zero so painting, clipping and the face key use the same whole-pixel
// rectangle that BitBlt copies: {10.7, 3.2, 50.9, 40.5} becomes {10, 3, 50, 40}.
NavRect truncated(const NavRect& r) {
    return {std::trunc(r.x), std::trunc(r.y), std::trunc(r.width), std::trunc(r.height)};
}

}  // namespace

// The back buffer is host-sized, so source and destination share coordinates. Without a given dc
// the host's own window DC is opened for the copy.
void NavBar::copy_to_host(HDC dc, int x, int y, int width, int height) const {
    if (dc) {
        BitBlt(dc, x, y, width, height, back_buffer_.dc(), x, y, SRCCOPY);
        return;
    }
    WindowDc host_dc(host_);
    BitBlt(host_dc.get(), x, y, width, height, back_buffer_.dc(), x, y, SRCCOPY);
}

void NavBar::present_back_buffer() {
    // Does nothing before the first render_bar has made a back buffer, or without a host.
    if (host_ && back_buffer_) copy_to_host(nullptr, 0, 0, host_width_, host_height_);
}

// Rebuilds the back buffer from nothing on each call, so a changed host size takes effect here.
// The skinned background goes in first, then the background colour, the separators and the items,
// so items cover separators. Items paint with alpha 0; only a selected item's own frame and gloss
// show.
void NavBar::render_bar(HDC dc) {
    if (!host_) return;
    back_buffer_.reset();
    back_buffer_.create();
    back_buffer_.select(make_argb_bitmap(host_width_, host_height_));
    {
        // The braces end the snapshot before drawing starts. Without a snapshot DC the new bitmap
        // is drawn on as it is.
        SnapshotScope background(host_, RECT{0, 0, host_width_, host_height_});
        if (background.dc())
            BitBlt(back_buffer_.dc(), 0, 0, host_width_, host_height_, background.dc(), 0, 0, SRCCOPY);
    }
    {
        drawing::Graphics surface(back_buffer_.dc());
        // A colour of 0 counts as none, so pure black cannot be set as a background colour.
        if (background_colour_) surface.clear(argb_from_colorref(background_colour_));
        paint_separators(surface);
        for (int n = 1; n <= item_count(); ++n) paint_item(n, &surface, true, false, false, 0);
    }
    copy_to_host(dc, 0, 0, host_width_, host_height_);
    // From now on partial paints of single items may use the back buffer.
    needs_full_render_ = false;
}

// separators_ holds 1-based item numbers. A number without an item is skipped, so a separator
// added ahead of its item appears once that item exists. For an item at x 0 with width 60, the
// dark line is at x 62 and the light one at 63.
void NavBar::paint_separators(drawing::Graphics& surface) {
    const drawing::Pen dark(argb_from_colorref(black, separator_black_alpha), 1);
    const drawing::Pen light(argb_from_colorref(white, separator_white_alpha), 1);
    for (int k : separators_) {
        if (k < 1 || k > item_count()) continue;
        const NavRect& r = rects_[static_cast<size_t>(k - 1)];
        if (orientation_ == NavOrientation::horizontal) {
            const float x = std::trunc(r.x + r.width + 2);
            // The line spans the bar's default item height less the inset at both ends, not the
            // item's own height.
            const auto bottom = static_cast<float>(default_item_height_) - separator_inset;
            surface.draw_line(dark, x, separator_inset, x, bottom);
            surface.draw_line(light, x + 1, separator_inset, x + 1, bottom);
        } else {
            const float y = std::trunc(r.y + r.height + 2);
            const auto right = static_cast<float>(default_item_width_) - separator_inset;
            surface.draw_line(dark, separator_inset, y, right, y);
            surface.draw_line(light, separator_inset, y + 1, right, y + 1);
        }
    }
}

// The key gathers everything that changes the finished pixels: the background under the item, its
// rectangle and states, the picture bytes, the caption and layout, and the bar's colours, font and
// caption effect. A changed skin background therefore gives a new key rather than a stale picture.
std::uint64_t NavBar::item_face_key(const NavItem& item, const NavRect& r, bool hovered, bool pressed, int alpha,
                                    HDC background) const {
    drawing::Fingerprint key;
    // The snapshot is item-sized and begins at the item's corner, so its pixels are read from the
    // origin over the item's width and height.
    key.add_pixels(drawing::dib_pixels(background), RECT{0, 0, static_cast<LONG>(r.width), static_cast<LONG>(r.height)});
    key.add_value(r).add_value(pressed).add_value(alpha).add_value(item.selected);
    key.add_value(hovered && item.dropdown_width >= 1);  // only the drop-down divider shows the hover
    key.add_bytes(item.picture.data(), item.picture.size()).add(item.caption).add_value(item.layout);
    key.add_value(item.dropdown_offset).add_value(item.dropdown_width).add_value(background_colour_);
    // Must match the colour chosen in paint_picture_and_caption: in colour mode, theme 0x202020
    // gives 0xDFDFDF.
    key.add_value(caption_colour_mode_ ? ~skin_state().theme.colour & 0xFFFFFF : caption_colour_);
    key.add(font_name_).add_value(font_size_).add_value(caption_effect_on_).add_value(caption_effect_kind_);
    key.add_value(caption_effect_colours_[0]).add_value(caption_effect_colours_[1]);
    return key.value();
}

// Partial mode first tries the item's remembered face. On a miss it restores the background, clips
// to the item, paints, remembers the result and copies it out. Full-render mode with a surface
// draws straight onto it, with no clip, no cache and no copy; render_bar copies afterwards.
void NavBar::paint_item(int n, drawing::Graphics* given_surface, bool full_render, bool hovered, bool pressed,
                        int alpha, HDC dc) {
    // n is 1-based.
    if (n < 1 || n > item_count() || !host_) return;
    NavItem& item = items_[static_cast<size_t>(n - 1)];
    const NavRect r = truncated(rects_[static_cast<size_t>(n - 1)]);
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y), w = static_cast<int>(r.width),
              h = static_cast<int>(r.height);

    std::optional<drawing::Graphics> own_surface;
    std::optional<std::uint64_t> key;  // the finished picture's, when it can be remembered
    drawing::Graphics* surface = given_surface;
    // A full render without a surface falls back to partial mode.
    if (!full_render || !surface) {
        if (!back_buffer_) return;  // nothing rendered yet: the first paint renders the whole bar
        {
            SnapshotScope background(host_, RECT{x, y, x + w, y + h});
            if (background.dc()) {
                // A key is made only from a snapshot. Without one the item is painted over the old
                // buffer contents and not remembered.
                key = item_face_key(item, r, hovered, pressed, alpha, background.dc());
                if (item.faces.draw(*key, back_buffer_.dc(), x, y)) {
                    copy_to_host(dc, x, y, w, h);
                    return;
                }
            }
            // The source starts at 0,0 because the snapshot covers only the item's rectangle.
            if (background.dc()) BitBlt(back_buffer_.dc(), x, y, w, h, background.dc(), 0, 0, SRCCOPY);
        }
        own_surface.emplace(back_buffer_.dc());
        surface = &*own_surface;
        // The item's own rectangle: a background colour must not clear the items beside it.
        surface->set_clip(gp::RectF(r.x, r.y, r.width, r.height));
        if (background_colour_) surface->clear(argb_from_colorref(background_colour_));
    }

    // The divider sits at dropdown_offset and spans 10% to 90% of the height, fading from alpha
    // 100 to 10. For an item 50 high at y 0 it runs from 5 to 45. It shows only while hovered,
    // pressed or selected.
    if (item.dropdown_width >= 1 && (hovered || pressed || item.selected)) {
        const float divider_x = r.x + static_cast<float>(item.dropdown_offset);
        const float top = r.y + divider_span_from * r.height, bottom = r.y + divider_span_to * r.height;
        const auto dark = vertical_gradient(divider_x, top, bottom, argb_from_colorref(black, divider_top_alpha),
                                            argb_from_colorref(black, divider_bottom_alpha));
        const auto light = vertical_gradient(divider_x, top, bottom, argb_from_colorref(white, divider_top_alpha),
                                             argb_from_colorref(white, divider_bottom_alpha));
        surface->draw_line(drawing::Pen(dark, 1), divider_x, top, divider_x, bottom);
        surface->draw_line(drawing::Pen(light, 1), divider_x + 1, top, divider_x + 1, bottom);
    }
    // The look goes under the picture and caption, and the drop-down arrow is drawn last, on top.
    paint_item_look(*surface, item, r, hovered, pressed, alpha);
    paint_picture_and_caption(*surface, item, r);
    if (item.dropdown_width >= 1) {
        const drawing::CachedPicture arrow = drawing::cached_picture(carried_file(IDR_NAV_DROP_ARROW));
        surface->draw_image(arrow, r.x + static_cast<float>(item.dropdown_offset) + 2,
                            r.y + (r.height - arrow_height) / 2);
    }

    // The surface is ended before the back buffer's pixels are stored and copied.
    if (own_surface) {
        own_surface.reset();
        if (key) item.faces.remember(*key, back_buffer_.dc(), RECT{x, y, x + w, y + h});
        copy_to_host(dc, x, y, w, h);
    }
}

// An item neither selected nor pressed gets a highlight whose strength is `alpha`. At 0 its frame
// and fills are fully transparent, so only the background shows. A selected or pressed item
// ignores `alpha` and gets a fixed frame with a gloss.
void NavBar::paint_item_look(drawing::Graphics& surface, const NavItem& item, const NavRect& r, bool,
                             bool pressed, int alpha) {
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    if (!item.selected && !pressed) {
        if (item.layout == NavLayout::picture_left) {
            surface.set_smoothing_mode(antialiased);
            drawing::Path band;
            drawing::add_round_rect(band, x + 1, y + 1, w - 3, h - 3, corner);
            surface.fill_path(vertical_gradient(x, y + 1, y + h - 2, argb_from_colorref(white, alpha),
                                                argb_from_colorref(white, alpha / 10)),
                              band);
        } else {
            drawing::Path band;
            // A top-rounded band over the upper half fades from `alpha` to alpha/20: at 160 that
            // is down to 8.
            drawing::add_top_round_rect(band, x + 1, y + 1, w - 3, (h - 2) / 2, corner);
            surface.fill_path(vertical_gradient(x, y + 1, y + 1 + h / 2, argb_from_colorref(white, alpha),
                                                argb_from_colorref(white, alpha / 20)),
                              band);
            drawing::Path glow;
            // The glow is the upper half of an ellipse whose top lies at 65% of the item's height.
            // It is brightest toward the bottom centre and fades to clear at its rim.
            glow.add_arc(x + 1, y + glow_top_share * h, w - 3, glow_top_share * h, 180, 180);
            drawing::PathGradientBrush glow_brush(glow);
            glow_brush.set_centre_point(gp::PointF(x + w / 2, y + h));
            glow_brush.set_centre_colour(argb_from_colorref(white, alpha));
            const Argb surround = argb_from_colorref(white, 0);
            glow_brush.set_surround_colours(std::span<const Argb>(&surround, 1));
            surface.fill_path(glow_brush, glow);
        }
        stroke_frame(surface, r, alpha, alpha);
        return;
    }
    stroke_frame(surface, r, frame_black_alpha, frame_white_alpha);
    drawing::Path band;
    // The pressed gloss brightens toward the bottom, while the selected one below is brightest at
    // the top and covers only the upper half.
    if (pressed) {
        drawing::add_top_round_rect(band, x + 1, y + 1, w - 3, h - 2, corner);
        surface.fill_path(vertical_gradient(x, y + 1, y + h - 1, argb_from_colorref(white, 0),
                                            argb_from_colorref(white, gloss_alpha)),
                          band);
    } else {
        // Flooring keeps the band on whole pixels: a height of 45 gives 22.
        const float half = std::floor(h / 2);
        drawing::add_top_round_rect(band, x + 1, y + 1, w - 3, half, corner);
        surface.fill_path(vertical_gradient(x, y + 1, y + 2 + half, argb_from_colorref(white, gloss_alpha),
                                            argb_from_colorref(white, 0)),
                          band);
    }
}

// Examples with width 60 and a 13-pixel drop-down. With no caption the side is 0.7 × 47 = 32.9.
// Picture above, height 60 and font 13: min(47 × 0.8, 43) = 37.6. Picture left: 0.8 × height.
float NavBar::picture_side(const NavItem& item, const NavRect& r) const {
    const float w = r.width, h = r.height, dw = static_cast<float>(item.dropdown_width);
    if (item.caption.empty()) return bare_picture_share * (w - dw);
    if (item.layout == NavLayout::picture_above) return std::min((h - static_cast<float>(font_size_)) * picture_share, w - dw - 4);
    if (item.layout == NavLayout::picture_left) return picture_share * h;
    return 0;
}

void NavBar::paint_picture_and_caption(drawing::Graphics& surface, const NavItem& item, const NavRect& r) {
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    const auto dw = static_cast<float>(item.dropdown_width);
    const auto font_size = static_cast<float>(font_size_);
    // The picture shrunk once to the size it shows at, and drawn on whole pixels.
    auto draw_picture = [&](float left, float top, float side) {
        // Rounding to whole pixels lets one cached copy of the picture serve every paint at that
        // size.
        const int size = static_cast<int>(std::lround(side));
        surface.draw_image(drawing::cached_picture(item.picture, size, size), std::round(left), std::round(top));
    };
    const float s = picture_side(item, r);
    if (item.caption.empty()) {
        // Centred in the part of the item left of the drop-down.
        draw_picture(x + (w - dw - s) / 2, y + (h - s) / 2, s);
        return;
    }
    gp::RectF caption_box;
    drawing::TextAlignment alignment;
    if (item.layout == NavLayout::picture_above) {
        // The picture starts 5% down, floored: a height of 60 gives 3.
        const float top = y + std::floor(picture_top_share * h);
        draw_picture(x + (w - s - dw) / 2, top, s);
        // The caption begins 3 pixels under the picture and leaves out the drop-down's width.
        caption_box = gp::RectF(x, top + s + 3, w - dw, h - s);
        alignment.horizontal = gp::StringAlignmentCenter;
    } else if (item.layout == NavLayout::picture_left) {
        draw_picture(x + 3, y + (h - s) / 2, s);
        // The picture begins at x+3, so the caption starts 2 pixels after it and stops 2 short of
        // the drop-down.
        caption_box = gp::RectF(x + s + 5, y + 2, w - dw - s - 7, h - 2);
        alignment.vertical = gp::StringAlignmentCenter;
    } else {
        return;
    }
    const drawing::TextFont font{font_name_, font_size};
    // An active effect replaces the caption colour: kind 0 gives a halo, any other kind an
    // outline.
    if (caption_effect_on_) {
        if (caption_effect_kind_ != 0)
            drawing::draw_outlined_text(surface, item.caption, caption_box, caption_effect_colours_[0],
                                        caption_effect_colours_[1], outline_offset, font, alignment);
        else
            drawing::draw_halo_text(surface, item.caption, caption_box, caption_effect_colours_[0],
                                    caption_effect_colours_[1], halo_factor, font, alignment);
        return;
    }
    // The same expression as in item_face_key, so a remembered face matches what is painted here.
    const COLORREF colour = caption_colour_mode_ ? ~skin_state().theme.colour & 0xFFFFFF : caption_colour_;
    const drawing::Font text_font(item.caption, font);
    const drawing::StringFormat format(0, alignment.horizontal, alignment.vertical);
    surface.draw_string(item.caption, text_font, caption_box, format,
                        drawing::SolidBrush(argb_from_colorref(colour)));
}
