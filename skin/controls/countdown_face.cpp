/*
 * Draws the lit countdown face of an effect button and keeps it cheap to redraw at every tick.
 * CountdownLayout places the caption, the time line and the fill track from the button's size.
 * paint_lit_body draws the tint, outline and dark track into a body. CountdownFace keeps a few lit
 * bodies by key in a FaceCache. take_body or use_body makes one current, and show copies it to
 * `shown_`, writes the time and grows the fill. A body must be current before show draws anything.
 */
#include "skin/controls/countdown_face.h"

#include <algorithm>
#include <cmath>

#include "core/platform/gdi_owners.h"
#include "core/platform/installed_fonts.h"
#include "core/text/utf16.h"
#include "drawing/colour.h"
#include "drawing/linear_gradient_brush.h"
#include "drawing/solid_brush.h"
#include "drawing/string_format.h"
#include "skin/controls/painting.h"
#include "skin/controls/text_contrast.h"
#include "skin/window/skin_state.h"

namespace control_skins {

namespace {

constexpr int fill_height = 3;
constexpr int fill_inset = 3;     // from the face's sides and bottom: clear of its rounded corners
constexpr int time_height = 12;   // the time's line, above the fill
constexpr int caption_top = 1;
constexpr int lit_alpha_top = 90, lit_alpha_bottom = 170;  // the tint, stronger than a hover's
constexpr int track_alpha = 60;
constexpr const char* time_face = "宋体";
constexpr int time_font_height = 11;  // pixels

COLORREF fill_colour(bool warning) {
    return warning ? countdown_warning_colour : skin_state().options.accent_colour;
}

}  // namespace

CountdownLayout CountdownLayout::of(int w, int h) {
    CountdownLayout layout;
    // The fill sits fill_inset above the bottom edge: for h = 30, fill_top = 25, the track covers
    // rows 25 to 27, the time line rows 13 to 24 and the caption 13 rows from row 1.
    const int fill_top = h - fill_inset - fill_height + 1;
    const int time_top = fill_top - time_height;
    layout.fill_track = RECT{fill_inset, fill_top, w - fill_inset, fill_top + fill_height};
    layout.time = gp::RectF(0, static_cast<float>(time_top), static_cast<float>(w), static_cast<float>(time_height));
    layout.caption = gp::RectF(0, caption_top, static_cast<float>(w), static_cast<float>(time_top - caption_top + 1));
    return layout;
}

int CountdownLayout::fill_length(float fraction_played) const {
    // A NaN or infinite fraction counts as 0, then it is clamped to 0..1. For w = 80 the track is
    // 74 pixels long, so 0.5 gives 37.
    const float fraction = std::clamp(std::isfinite(fraction_played) ? fraction_played : 0.0f, 0.0f, 1.0f);
    return static_cast<int>(std::lround(fraction * static_cast<float>(fill_track.right - fill_track.left)));
}

void paint_lit_body(drawing::Graphics& g, const drawing::Path& body, int w, int h, bool warning) {
    const COLORREF tint = fill_colour(warning);
    const auto fh = static_cast<float>(h);
    // The tint runs from alpha 90 at the top to 170 at the bottom of the body path.
    fill_vertical(g, body, 0, 0, fh - 1, argb(tint, lit_alpha_top), argb(tint, lit_alpha_bottom));
    outline(g, body, argb_from_colorref(tint));
    const RECT track = CountdownLayout::of(w, h).fill_track;
    // A faint black strip over the fill track, which show later fills in from its left end.
    g.fill_rectangle(drawing::SolidBrush(argb(black, track_alpha)),
                     gp::RectF(static_cast<float>(track.left), static_cast<float>(track.top),
                               static_cast<float>(track.right - track.left), static_cast<float>(track.bottom - track.top)));
}

void CountdownFace::make_room(int w, int h) {
    // Bitmaps are made again only for a new size, and then the kept bodies are dropped, since they
    // were drawn at the old size.
    if (body_ && w == width_ && h == height_) return;
    body_.create();
    body_.select(make_argb_bitmap(w, h));
    shown_.create();
    shown_.select(make_argb_bitmap(w, h));
    width_ = w;
    height_ = h;
    kept_bodies_.clear();
}

void CountdownFace::body_changed() {
    const gp::RectF time = CountdownLayout::of(width_, height_).time;
    // Samples the body at the time line's middle row to pick black or white text. Setting
    // fill_shown_ to -1 makes the next show redraw everything.
    dark_text_ = reads_dark(body_.dc(), 0, width_, static_cast<int>(time.Y + time.Height / 2));
    fill_shown_ = -1;
}

bool CountdownFace::use_body(std::uint64_t key) {
    if (body_ && key == body_key_) return true;
    // The cache can only draw into an existing body of the current size, so with no body there is
    // nothing to use.
    if (!body_ || !kept_bodies_.draw(key, body_.dc(), 0, 0)) return false;
    body_key_ = key;
    body_changed();
    return true;
}

void CountdownFace::take_body(std::uint64_t key, HDC picture, int w, int h) {
    make_room(w, h);
    BitBlt(body_.dc(), 0, 0, w, h, picture, 0, 0, SRCCOPY);
    body_key_ = key;
    kept_bodies_.remember(key, body_.dc(), RECT{0, 0, w, h});
    body_changed();
}

void CountdownFace::draw_time(const std::string& text, const RECT& line) {
    if (text.empty()) return;
    // The loop mark ("循环") is Chinese: a family with its glyphs, as every skinned text.
    std::string family = readable_family(time_face, text);
    if (!time_font_ || family != time_font_family_) {
        // A negative height asks for a character height of 11 pixels. The font is remade only when
        // the text needs a different family.
        time_font_.reset(CreateFontW(-time_font_height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                                     to_utf16(family).c_str()));
        time_font_family_ = std::move(family);
    }
    HDC dc = shown_.dc();
    const SelectScope font(dc, time_font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, dark_text_ ? black : white);
    std::wstring wide = to_utf16(text);
    RECT box = line;
    DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool CountdownFace::shows(const ButtonCountdown& countdown) const {
    // A face counts as shown only once show has drawn one and its time, colour and fill length all
    // match.
    return fill_shown_ >= 0 && countdown.time_left == text_shown_ && countdown.warning == warning_shown_ &&
           CountdownLayout::of(width_, height_).fill_length(countdown.fraction_played) == fill_shown_;
}

void CountdownFace::show(const ButtonCountdown& countdown, HDC target, int x, int y) {
    if (!body_) return;
    const CountdownLayout layout = CountdownLayout::of(width_, height_);
    const int fill = layout.fill_length(countdown.fraction_played);
    // A new time, warning or a fill that went back: the body again, then the time on it.
    if (fill_shown_ < 0 || countdown.time_left != text_shown_ || countdown.warning != warning_shown_ || fill < fill_shown_) {
        BitBlt(shown_.dc(), 0, 0, width_, height_, body_.dc(), 0, 0, SRCCOPY);
        const gp::RectF& t = layout.time;
        draw_time(countdown.time_left, RECT{static_cast<LONG>(t.X), static_cast<LONG>(t.Y), static_cast<LONG>(t.X + t.Width),
                                            static_cast<LONG>(t.Y + t.Height)});
        text_shown_ = countdown.time_left;
        warning_shown_ = countdown.warning;
        fill_shown_ = 0;
    }
    if (fill > fill_shown_) {
        // Only the newly played span is painted: from 37 to 40 pixels paints the 3 columns from
        // fill_track.left + 37.
        const RECT grown{layout.fill_track.left + fill_shown_, layout.fill_track.top, layout.fill_track.left + fill,
                         layout.fill_track.bottom};
        const UniqueBrush brush(CreateSolidBrush(fill_colour(countdown.warning)));
        FillRect(shown_.dc(), &grown, brush.get());
        fill_shown_ = fill;
    }
    // The whole face goes to the target even when nothing changed on it.
    BitBlt(target, x, y, width_, height_, shown_.dc(), 0, 0, SRCCOPY);
}

}  // namespace control_skins
