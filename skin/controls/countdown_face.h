#pragma once
// The countdown an effect button shows while its effect sounds: the button lit (a face of its own),
// the time left on a line under its caption and a thin fill along its bottom edge that grows as the
// effect plays, in the warning colour in the last seconds of a long effect.
#include <windows.h>

#include <cstdint>
#include <string>

#include "core/platform/gdi_owners.h"
#include "drawing/buffer_dc.h"
#include "drawing/face_cache.h"
#include "drawing/graphics.h"

namespace control_skins {

struct ButtonCountdown {
    std::string time_left;      // "-0:07", UTF-8
    float fraction_played = 0;  // 0..1: how far along the bottom edge the fill reaches
    bool warning = false;       // the last seconds: the warning colour
    bool operator==(const ButtonCountdown&) const = default;
};

// The colour of an effect's last seconds, as on the progress bar: amber.
inline constexpr COLORREF countdown_warning_colour = RGB(255, 140, 0);

// Lit bodies a button keeps: lit, lit in the last seconds, and one hovered or pressed.
inline constexpr size_t kept_lit_bodies = 3;

// Where a lit face's parts lie in a button of w x h.
struct CountdownLayout {
    gp::RectF caption;  // the caption, moved up to make room for the time
    gp::RectF time;     // the time-left line
    RECT fill_track;    // the whole length the fill can take, inside the rounded face

    static CountdownLayout of(int w, int h);
    // The fill's length in pixels for a fraction played.
    int fill_length(float fraction_played) const;
};

// What makes a face lit, drawn over the body before its state's marks (hover, focus, press) and the
// caption: a tint in the accent (the warning colour in the last seconds), its outline and the track
// the fill runs along.
void paint_lit_body(drawing::Graphics& g, const drawing::Path& body, int w, int h, bool warning);

// What a lit button keeps of its face, apart from its cache of finished faces (a face that changes
// at every tick would push the faces at rest out of it): the lit bodies with the caption, drawn when
// their key changes and kept for the next countdown and the last seconds' colour; the face as shown,
// the time drawn on a copy of the body when the time changes and the fill grown on it. A tick that
// changes nothing but the fill costs a rectangle and one copy.
class CountdownFace {
public:
    bool has_body() const { return static_cast<bool>(body_); }
    // Makes the body kept under `key` the one shown; false when none is kept.
    bool use_body(std::uint64_t key);
    // Takes the lit body of a w x h button from (0, 0) of `picture` under `key`, and keeps it.
    void take_body(std::uint64_t key, HDC picture, int w, int h);
    // Whether `countdown` looks as the face shown last.
    bool shows(const ButtonCountdown& countdown) const;
    // Copies the face with `countdown` to (x, y) of `target`, drawing on it only what changed.
    void show(const ButtonCountdown& countdown, HDC target, int x, int y);

private:
    void make_room(int w, int h);
    void body_changed();
    // Draws the time on `shown_` with GDI: under Wine a GDI+ text cost about a hundred times more.
    void draw_time(const std::string& text, const RECT& line);

    std::uint64_t body_key_ = 0;
    int width_ = 0, height_ = 0;
    BufferDc body_, shown_;
    drawing::FaceCache kept_bodies_{kept_lit_bodies};

    bool dark_text_ = true;  // over this body, black text reads better than white
    UniqueFont time_font_;   // in a family that has glyphs for the time shown
    std::string time_font_family_;
    std::string text_shown_;
    bool warning_shown_ = false;
    int fill_shown_ = -1;  // -1: `shown_` holds no face yet
};

}  // namespace control_skins
