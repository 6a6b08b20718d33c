/*
 * Skins the window's Win32 BUTTON controls: push buttons, picture buttons (one picture, or one per
 * state), radio buttons and check boxes are registered through register_button, which hooks them
 * with button_procedure, and each is painted with GDI+ on an off-screen Canvas that is then copied
 * to the target DC. Push and picture buttons are made owner-drawn, so their painting arrives
 * through draw_owner_button, while radio buttons and check boxes paint themselves on WM_PAINT and
 * after clicks. A push button's finished face is cached under a fingerprint of everything it
 * depends on, the pixels under it included; while it counts down it keeps a lit body in its
 * CountdownFace instead and only the time is drawn again on it. Warnings and countdowns are
 * per-button marks set from outside, and a button is repainted only when the change would show.
 * Hover lives in the owner window's record (control_hover), so one button at a time is drawn
 * hovered.
 */
#include "skin/controls/buttons.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/text/utf16.h"
#include "drawing/glow.h"
#include "drawing/linear_gradient_brush.h"
#include "drawing/path_gradient_brush.h"
#include "drawing/picture_cache.h"
#include "drawing/round_rect.h"
#include "drawing/solid_brush.h"
#include "drawing/string_format.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"
#include "skin/controls/pictures.h"

namespace control_skins {

namespace {

// The low four style bits hold a button's type; BS_DEFPUSHBUTTON and BS_OWNERDRAW are compared
// against, or put into, these bits.
constexpr LONG_PTR button_type_mask = 0xF;
// Single style bits tested one by one in skin_push_buttons and skin_check_radio to decide which
// buttons each of them skins.
constexpr LONG_PTR bit_1 = 0x1, bit_2 = 0x2, bit_4 = 0x4, bit_8 = 0x8;
// The corner radius of every rounded body and outline in this file.
constexpr float body_corner = 5;
// Side of the check box square in pixels; the square is centred vertically in the button.
constexpr int check_size = 13;
// Radio ring, the white disc inside it and the checked dot, in pixels; the dot's 6 pixels at x = 5
// share their centre with the ring's 12 at x = 2 (both centred on 8).
constexpr int radio_size = 12;
constexpr int radio_inner = 9;
constexpr int radio_dot = 6;
constexpr COLORREF radio_dot_colour = 0x808000;
constexpr COLORREF grey = 0x808080;
constexpr UINT_PTR tooltip_id = 1;  // a picture button's one tool: its whole client area
constexpr COLORREF warning_colour = 0x2020E0;  // red: this button's effect does not play
constexpr float warning_corner = 12;           // the side of the red corner
constexpr int smallest_lit_caption = 9;        // pixels: the smallest a lit caption is drawn to fit
constexpr int unbounded_height = 1000;         // a layout height no caption reaches

// Read afresh on each call rather than kept here, so every paint uses the current accent colour
// and the skin_controls switch.
const ControlSkinOptions& options() { return skin_state().options; }

gp::RectF rectf(float x, float y, float w, float h) { return gp::RectF(x, y, w, h); }

// Draws the skin's caption in `box` with the font the skin picks for this text and the button's
// text colour.
void draw_caption(drawing::Graphics& g, ButtonSkin& skin, HWND button, const gp::RectF& box,
                  gp::StringAlignment horizontal, gp::StringAlignment vertical, bool ellipsis = false) {
    // A button without a caption draws nothing; no format or brush is made.
    if (skin.text.empty()) return;
    drawing::StringFormat format(0, horizontal, vertical);
    // Only the picture button's caption under its picture asks for this, trimming with an ellipsis
    // what does not fit.
    if (ellipsis) format.set_trimming(gp::StringTrimmingEllipsisCharacter);
    // "&" marks the key of a button, as on the system's buttons ("是(&Y)"): it is not drawn.
    format.set_hotkey_prefix(gp::HotkeyPrefixHide);
    g.draw_string(skin.text, skin.text_font(skin.text), box, format,
                  drawing::SolidBrush(argb_from_colorref(text_colour(button))));
}

// A lit button's caption above the time: a caption of two lines that does not fit there in its own
// size is drawn smaller, down to a size still read, rather than run into the time.
void draw_lit_caption(drawing::Graphics& g, ButtonSkin& skin, HWND button, const gp::RectF& box) {
    if (skin.text.empty()) return;
    drawing::StringFormat format(0, gp::StringAlignmentCenter, gp::StringAlignmentCenter);
    format.set_hotkey_prefix(gp::HotkeyPrefixHide);
    const drawing::SolidBrush brush(argb_from_colorref(text_colour(button)));
    // The measuring box keeps the caption's width but a height no caption reaches, so the measure
    // gives the full wrapped height rather than one clipped to `box`.
    const gp::RectF unbounded(box.X, 0, box.Width, static_cast<float>(unbounded_height));
    // Steps the pixel size down by one from the skin's own size; a size of 14 whose two lines
    // measure 34 pixels in a 20-pixel box is tried at 13, 12 and so on until it fits. At 9 or
    // below it is drawn whatever it measures, so the loop always ends, on its first pass if the
    // font is already that small.
    for (int size = skin.font.size;; --size) {
        const drawing::Font font(skin.text, drawing::TextFont{skin.font.face, static_cast<float>(size), skin.font.style},
                                 gp::UnitPixel);
        // One pixel over the box's height still counts as fitting.
        if (size <= smallest_lit_caption || g.measure_string(skin.text, font, unbounded, format).Height <= box.Height + 1) {
            g.draw_string(skin.text, font, box, format, brush);
            return;
        }
    }
}

// Only BST_CHECKED counts; an indeterminate box is treated as unchecked.
bool checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The flat face that push buttons, radio buttons and check boxes all show when disabled: grey fill
// and a faint rounded outline.
void paint_disabled_face(drawing::Graphics& g, float x, float y, float w, float h) {
    g.fill_rectangle(drawing::SolidBrush(argb_from_colorref(disabled_grey)), rectf(x, y, w, h));
    outline(g, round_rect(x, y, w - 1, h - 1, body_corner), argb(black, 80));
}

// The picture button's pictures, decoded once: every paint and hover step draws them again.
void draw_picture(drawing::Graphics& g, const std::vector<uint8_t>& bytes, float x, float y) {
    // No bytes: nothing is drawn and the cache is never asked.
    if (bytes.empty()) return;
    g.draw_image(drawing::cached_picture(bytes), x, y);
}

// The owner-draw state the button reports in WM_DRAWITEM, but for disabled.
UINT owner_draw_state(HWND button) {
    // Maps BM_GETSTATE's pushed and focus bits onto the painters' state bits; hover is never read
    // from here.
    const auto state = static_cast<UINT>(SendMessageW(button, BM_GETSTATE, 0, 0));
    return (state & BST_PUSHED ? state_pressed : 0) | (state & BST_FOCUS ? state_focused : 0);
}

UINT own_paint_state(HWND button) {
    // Adds the disabled bit from the window's enabled state, which BM_GETSTATE does not report.
    return owner_draw_state(button) | (IsWindowEnabled(button) ? 0 : state_disabled);
}

// Everything a push button's finished face depends on: the background under it, the state bits its
// painter reads, its size, text, font and colours.
// `under` is where the button stands in `background`.
std::uint64_t push_face_key(const ButtonSkin& skin, HWND button, UINT state, HDC background, const RECT& under) {
    // Only these four bits change how a face looks, so other bits of a state (as WM_DRAWITEM's
    // itemState carries) never split one face into two cache entries.
    constexpr UINT drawn_states = state_pressed | state_disabled | state_focused | state_hover;
    drawing::Fingerprint key;
    // The pixels under the button are part of the key, so a face cached over one background is
    // never reused over another.
    key.add_pixels(drawing::dib_pixels(background), under);
    key.add_value(skin.kind).add_value(state & drawn_states);
    key.add_value(under.right - under.left).add_value(under.bottom - under.top);
    key.add_value(options().accent_colour).add_value(text_colour(button));
    key.add(skin.text).add(skin.font.face).add_value(skin.font.size).add_value(skin.font.style);
    // Only whether a warning exists changes the face (the red mark); its words go to the tooltip,
    // so new words do not make a new face.
    key.add_value(skin.warning.empty());
    // Lit, and in its last seconds: the lit faces are kept apart, never in the faces cache.
    key.add_value(skin.countdown.has_value()).add_value(skin.countdown && skin.countdown->warning);
    // The countdown's time and fill are left out of the key, so one lit body serves every tick
    // while CountdownFace::show draws the time on it.
    return key.value();
}

LRESULT CALLBACK button_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The skin of a skinned push button, the one kind that carries per-button marks (a warning, a
// countdown); null for any other button or window.
ButtonSkin* skinned_push_button(HWND button) {
    // Picture buttons are registered as push buttons but then given another kind by
    // skin_picture_button, so they get null here and take no warning or countdown.
    ButtonSkin* skin = find_skin<ButtonSkin>(button);
    return skin && skin->kind == push_button ? skin : nullptr;
}

// A warned button: a red outline and a red corner at its top right, under the caption.
void paint_warning_mark(drawing::Graphics& g, float w, float h) {
    // A triangle filling the top right corner, 12 pixels on each side and kept one pixel in from
    // the right edge; for w = 80 its points are (67,0), (79,0) and (79,12).
    const gp::PointF corner[] = {{w - 1 - warning_corner, 0}, {w - 1, 0}, {w - 1, warning_corner}};
    g.fill_polygon(drawing::SolidBrush(argb(warning_colour, 220)), corner);
    outline(g, round_rect(0, 0, w - 1, h - 1, body_corner), argb(warning_colour, 220));
}

}  // namespace

// Sets or clears a push button's warning: false when the window is no skinned push button. A
// warning brings a tooltip whose one tool covers the client area; an empty one drops the tooltip.
// The button is invalidated, and because warning.empty() is in the face key, its next paint draws
// the mark on or off rather than a cached face.
bool set_button_warning(HWND button, const std::string& why) {
    ButtonSkin* skin = skinned_push_button(button);
    if (!skin) return false;
    // The same words again: no tooltip work and no repaint.
    if (skin->warning == why) return true;
    skin->warning = why;
    if (why.empty()) {
        // Replaced by an empty ToolTipWindow, so the button has no tooltip while it has no
        // warning.
        skin->tooltip = drawing::ToolTipWindow();
    } else if (skin->tooltip.window()) {
        skin->tooltip.set_text(tooltip_id, why);
    } else {
        skin->tooltip = drawing::ToolTipWindow(button, false);
        skin->tooltip.add_tool(client_area(button), why, tooltip_id);
    }
    // FALSE: the background is not erased first; the face covers the whole client area.
    InvalidateRect(button, nullptr, FALSE);
    return true;
}

std::string button_warning(HWND button) {
    const ButtonSkin* skin = find_skin<ButtonSkin>(button);
    // Any skin of the button family answers, and returns an empty string when it has no warning;
    // an unskinned window gets an empty string too.
    return skin && skin->family == Family::button ? skin->warning : std::string();
}

namespace {

// The state a push button shows now: its own, and hovered while the pointer is over it.
UINT shown_state(HWND button, const ButtonSkin& skin) {
    const WindowSkin* r = owner_record(button);
    // Hovered only when the owner's record shows a button hovered and that button's index is this
    // skin's.
    const bool hovered = r && r->control_hover.family == hover_button && r->control_hover.shown == skin.index;
    return own_paint_state(button) | (hovered ? state_hover : 0);
}

}  // namespace

// Sets or clears a push button's countdown, false for any other window. The new value is stored
// first, then the button is painted straight to its window DC only when the change would be seen:
// a tick shows just the time on the kept lit body, and starting, stopping or a change of the
// warning flag paints the whole face.
bool set_button_countdown(HWND button, const std::optional<ButtonCountdown>& countdown) {
    ButtonSkin* skin = skinned_push_button(button);
    if (!skin) return false;
    // Compared with std::optional's ==, so an identical countdown, or none twice, does nothing.
    if (skin->countdown == countdown) return true;
    // The earlier value is kept only to choose how much to repaint below.
    const std::optional<ButtonCountdown> before = std::exchange(skin->countdown, countdown);
    // A hidden button (another page's) shows its countdown when its page is painted.
    if (!IsWindowVisible(button)) return true;
    // A change too small to see on the lit face it shows (a button put out shows none).
    if (before && countdown && skin->lit && skin->lit->shows(*countdown)) return true;
    // Painted outside WM_PAINT through the window's own DC, so the change shows at once.
    WindowDc dc(button);
    // Another time or a longer fill over the same lit body: no snapshot, no key, no GDI+ face.
    if (before && countdown && before->warning == countdown->warning && skin->lit && skin->lit->has_body())
        skin->lit->show(*countdown, dc.get(), 0, 0);
    else
        paint_push_button(button, dc.get(), shown_state(button, *skin), client_area(button));
    return true;
}

std::optional<ButtonCountdown> button_countdown(HWND button) {
    const ButtonSkin* skin = skinned_push_button(button);
    // Picture buttons and unskinned windows answer nullopt, as skinned_push_button gives them
    // null.
    return skin ? skin->countdown : std::nullopt;
}

namespace {

// The push button's face in `state` on `g`, a surface of its size over its background: lit while it
// counts down, its caption then moved up over the time's line.
void draw_push_face(drawing::Graphics& g, ButtonSkin& skin, HWND button, UINT state, int w, int h) {
    // Drawn at the surface's origin; callers copy it to the button's place.
    const float x = 0, y = 0, fw = static_cast<float>(w), fh = static_cast<float>(h);
    const COLORREF accent = options().accent_colour;
    const drawing::Path body = round_rect(x, y, fw - 1, fh - 1, body_corner);
    // A translucent white base under every state, disabled or not.
    g.fill_path(drawing::SolidBrush(argb(white, 120)), body);
    // Lit, the state's marks go over the lit body: a lit button still shows the pointer and the press.
    const bool lit = skin.countdown.has_value();
    // A disabled button gets the flat face and, while counting, the lit body over it, with no
    // hover, focus or press marks.
    if (state & state_disabled) {
        paint_disabled_face(g, x, y, fw, fh);
        if (lit) paint_lit_body(g, body, w, h, skin.countdown->warning);
    } else {
        // The normal body: clear at the top shading to faint grey at the bottom, with a gloss over
        // its upper half.
        fill_vertical(g, body, x, y, y + fh - 1, argb(white, 0), argb(grey, 60));
        drawing::Path gloss;
        drawing::add_top_round_rect(gloss, x, y, fw - 1, fh / 2, body_corner);
        fill_vertical(g, gloss, x, y, y + fh / 2, argb(white, 50), argb(white, 10));
        if (lit) paint_lit_body(g, body, w, h, skin.countdown->warning);
        // Hover wins over focus: a focused button under the pointer shows only the accent outline.
        // The black outline is drawn only when the button is neither hovered, focused nor lit.
        if (state & state_hover) {
            fill_vertical(g, body, x, y, y + fh - 1, argb(accent, 60), argb(accent, 10));
            outline(g, body, argb_from_colorref(accent));
        } else if (state & state_focused) {
            drawing::draw_glow(g, body, 3, focus_halo_colour, 120);
            outline(g, body, argb(black, 70));
        } else if (!lit) {
            outline(g, body, argb(black, 120));
        }
        // The press is an accent-to-white fill inset two pixels, drawn over hover or focus marks.
        if (state & state_pressed) {
            const drawing::Path inner = round_rect(x + 2, y + 2, fw - 3, fh - 3, body_corner);
            fill_vertical(g, inner, 2, 2, fh - 2, argb(accent, 60), argb(white, 100));
        }
    }
    // The warning mark goes over every state mark and under the caption.
    if (!skin.warning.empty()) paint_warning_mark(g, fw, fh);
    // Lit, the caption goes in the box CountdownLayout keeps above the time; otherwise it is
    // centred over the whole face, its box starting two pixels down.
    if (lit) draw_lit_caption(g, skin, button, CountdownLayout::of(w, h).caption);
    else draw_caption(g, skin, button, rectf(0, 2, fw, fh), gp::StringAlignmentCenter, gp::StringAlignmentCenter);
}

// A counting button's face: its lit body drawn when anything that decides it changed (`key`), the
// time and the fill put on it by its countdown face.
void paint_lit_push_button(ButtonSkin& skin, HWND button, Canvas& canvas, std::uint64_t key, UINT state, HDC target,
                           const RECT& area) {
    // The CountdownFace is made on the first lit paint and stays with the skin.
    if (!skin.lit) skin.lit = std::make_unique<CountdownFace>();
    // use_body reports whether a body for this key is held; if not, the full face is drawn on the
    // canvas and taken as the new body.
    if (!skin.lit->use_body(key)) {
        draw_push_face(canvas.graphics(), skin, button, state, canvas.width(), canvas.height());
        canvas.copy_to(nullptr);  // done drawing
        // The body holds the face, lit body and caption, but not the time, which show puts on it
        // below.
        skin.lit->take_body(key, canvas.dc(), canvas.width(), canvas.height());
    }
    // The time and fill are drawn on every paint, whether the body was reused or just made.
    skin.lit->show(*skin.countdown, target, area.left, area.top);
}

}  // namespace

// Paints a push button into `target` at `area`. The canvas starts as a snapshot of what lies under
// the button, and its pixels go into the key before anything is drawn. A counting button takes the
// lit path; any other is blitted from the faces cache on a hit, or drawn, copied and remembered on
// a miss.
void paint_push_button(HWND button, HDC target, UINT state, const RECT& area) {
    ButtonSkin* skin = find_skin<ButtonSkin>(button);
    if (!skin) return;
    const int w = area.right - area.left, h = area.bottom - area.top;
    Canvas canvas(button, area);
    // No canvas: nothing is painted at all.
    if (!canvas) return;
    const std::uint64_t key = push_face_key(*skin, button, state, canvas.dc(), RECT{0, 0, w, h});
    // Lit faces never go through the faces cache.
    if (skin->countdown) return paint_lit_push_button(*skin, button, canvas, key, state, target, area);
    // A hit draws the cached face at the area's corner with no GDI+ work.
    if (skin->faces.draw(key, target, area.left, area.top)) return;
    // The snapshot starts at the button's corner: draw at (0, 0).
    draw_push_face(canvas.graphics(), *skin, button, state, w, h);
    canvas.copy_to(target, area.left, area.top);
    // Remembered only after the copy, from the finished canvas.
    skin->faces.remember(key, canvas.dc(), RECT{0, 0, w, h});
}

bool painted_by_container(HWND button) {
    const ButtonSkin* skin = find_skin<ButtonSkin>(button);
    // Reads the WS_VISIBLE style bit rather than IsWindowVisible, so it tests the button's own
    // flag whether or not its parent shows.
    return skin && skin->family == Family::button && skin->kind == push_button &&
           (GetWindowLongPtrW(button, GWL_STYLE) & WS_VISIBLE);
}

std::uint64_t composed_face_key(HWND button, HDC background, const RECT& under) {
    const ButtonSkin* skin = find_skin<ButtonSkin>(button);
    // Zero for an unskinned window; paint_push_button_at treats a zero key as no key and skips the
    // cache.
    return skin ? push_face_key(*skin, button, own_paint_state(button), background, under) : 0;
}

// Paints a push button at (x, y) in a container's DC: from the faces cache when `key` hits, else
// by moving the viewport origin so the face painted at its client area lands at (x, y); with a
// client area at (0,0) and (x, y) = (120, 40) it appears at (120, 40). The old origin is put back
// after.
void paint_push_button_at(HWND button, HDC target, int x, int y, std::uint64_t key) {
    if (ButtonSkin* skin = find_skin<ButtonSkin>(button); skin && key && skin->faces.draw(key, target, x, y)) return;
    POINT origin{};
    OffsetViewportOrgEx(target, x, y, &origin);
    paint_push_button(button, target, own_paint_state(button), client_area(button));
    SetViewportOrgEx(target, origin.x, origin.y, nullptr);
}

void paint_picture_button(HWND button, HDC target, UINT state, const RECT& area) {
    ButtonSkin* skin = find_skin<ButtonSkin>(button);
    if (!skin) return;
    const int w = area.right - area.left, h = area.bottom - area.top;
    Canvas canvas(button, area);
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Disabled: only a faint grey gradient, inset two pixels, behind the picture.
    if (state & state_disabled) {
        fill_gradient(g, round_rect(2, 2, fw - 6, fh - 6, body_corner), {1, 1}, {1, fh}, argb(grey, 50), argb(white, 0));
    } else {
        if (state & state_hover) {
            // Hover adds a light fill and a line four pixels above the bottom, its gradient
            // running across the width and shaped by set_linear_blend(0.5, 0.8).
            fill_vertical(g, round_rect(2, 1, fw - 5, fh - 4, 2), 0, 0, fh - 5, argb(white, 50), argb(white, 40));
            drawing::LinearGradientBrush line({0, 0}, {fw - 1, 0}, argb(white, 10), argb_from_colorref(white));
            line.set_linear_blend(0.5f, 0.8f);
            g.draw_line(drawing::Pen(line, 2), 1, fh - 4, fw - 1, fh - 4);
        }
        // Hover or focus adds a frame: a dark outer and a white inner rounded outline.
        if (state & (state_hover | state_focused)) {
            fill_vertical(g, round_rect(2, 2, fw - 5, fh - 5, 2), 2, 3, fh, argb(white, 60), argb(white, 50));
            outline(g, round_rect(0, 0, fw - 2, fh - 2, body_corner), argb(black, 60));
            outline(g, round_rect(1, 1, fw - 4, fh - 4, body_corner), argb(white, 120));
        }
    }
    const drawing::Image& picture = drawing::cached_picture(skin->picture);
    // Whether anything is drawn from the picture depends on the bytes, not on what the cache
    // returned.
    const bool has_picture = !skin->picture.empty();
    const RECT client = client_area(button);
    const float cw = static_cast<float>(client.right), ch = static_cast<float>(client.bottom);
    // A non-zero layout puts the picture beside the caption, or alone centred, at 80% of the
    // client height cut to whole pixels: a 30-pixel client gives a 24-pixel picture at x = 3 and a
    // caption from x = 29.
    if (skin->layout != 0) {
        const auto z = static_cast<float>(static_cast<int>(0.8f * ch));
        if (has_picture && !skin->text.empty()) {
            g.draw_image(picture, rectf(3, (fh - z) / 2, z, z));
            draw_caption(g, *skin, button, rectf(z + 5, 2, cw - z - 7, ch), gp::StringAlignmentNear,
                         gp::StringAlignmentCenter);
        } else if (has_picture) {
            g.draw_image(picture, rectf((fw - z) / 2, (fh - z) / 2, z, z));
        } else {
            draw_caption(g, *skin, button, rectf(0, 0, fw, fh), gp::StringAlignmentCenter, gp::StringAlignmentCenter);
        }
    } else {
        // Layout 0 puts the picture above the caption: for a 60-pixel button and a 12-pixel font
        // the side is (60 − 12 − 2) × 0.8 = 36.8, cut to 36, the picture starts 3 pixels down, and
        // the caption starts at 36 + 3 + 2 = 41, trimmed with an ellipsis.
        const auto s = static_cast<float>(static_cast<int>((fh - static_cast<float>(skin->font.size) - 2) * 0.8f));
        if (has_picture) g.draw_image(picture, rectf((fw - s) / 2, 0.05f * fh, s, s));
        draw_caption(g, *skin, button, rectf(0, s + 0.05f * fh + 2, fw, fh - s), gp::StringAlignmentCenter,
                     gp::StringAlignmentNear, true);
    }
    canvas.copy_to(target, area.left, area.top);
}

// A picture button with a picture per state; a state without its own picture gets a frame drawn
// around the normal picture instead.
void paint_state_picture_button(HWND button, HDC target, UINT state, const RECT& area) {
    ButtonSkin* skin = find_skin<ButtonSkin>(button);
    if (!skin) return;
    Canvas canvas(button, area);
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    // Held only while no other picture is asked of the cache.
    const drawing::Image& normal = drawing::cached_picture(skin->picture);
    const auto nw = static_cast<float>(normal.width()), nh = static_cast<float>(normal.height());
    const COLORREF accent = options().accent_colour;
    // Outlines and fills a frame `grow` pixels larger than the normal picture, then draws the
    // normal picture at (2, 2) over the fill.
    auto framed = [&](float grow, Argb line, Argb from, Argb to, float corner) {
        const drawing::Path frame = round_rect(0, 0, nw + grow, nh + grow, corner);
        outline(g, frame, line);
        fill_vertical(g, frame, 0, 0, nh + grow, from, to);
        g.draw_image(normal, 2, 2);
    };
    // Checked in this order: disabled, then hover, then pressed, so a button pressed while hovered
    // shows its hover look.
    if (state & state_disabled) {
        if (!skin->disabled_picture.empty()) draw_picture(g, skin->disabled_picture, 2, 2);
        else framed(2, argb(black, 80), argb(white, 60), argb(black, 100), body_corner);
    } else if (state & state_hover) {
        if (!skin->hover_picture.empty()) draw_picture(g, skin->hover_picture, 2, 2);
        else framed(3, argb(accent, 250), argb(white, 120), argb(accent, 100), 3);
    } else if (state & state_pressed) {
        if (!skin->pressed_picture.empty()) draw_picture(g, skin->pressed_picture, 2, 2);
        else framed(3, argb(accent, 250), argb(black, 60), argb(white, 100), 3);
    } else {
        // Neither disabled, hovered nor pressed: the normal picture alone, without a frame.
        g.draw_image(normal, 2, 2);
    }
    canvas.copy_to(target, area.left, area.top);
}

// Paints a radio button: a ring with a white inner disc, an accent gradient and glow when hovered,
// a dot when checked, and the caption right of the ring.
void paint_radio_button(HWND button, HDC target, UINT state, const RECT& area) {
    ButtonSkin* skin = find_skin<ButtonSkin>(button);
    if (!skin) return;
    Canvas canvas(button, area);
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    g.set_smoothing_mode(gp::SmoothingModeAntiAlias);
    const float fw = static_cast<float>(canvas.width()), fh = static_cast<float>(canvas.height());
    // The ring is centred vertically: a 20-pixel button puts its top at 4.
    const float top = (fh - radio_size) / 2;
    const COLORREF accent = options().accent_colour;
    if (state & state_disabled) {
        paint_disabled_face(g, 0, 0, fw, fh);
    } else {
        g.draw_ellipse(drawing::Pen(argb(black, 200), 1), rectf(2, top, radio_size, radio_size));
        drawing::Path inner;
        // For that 20-pixel button the inner disc starts at (20 − 11) / 2 + 1 = 5.5, a pixel and a
        // half inside the ring.
        inner.add_ellipse(3, (fh - 11) / 2 + 1, radio_inner, radio_inner);
        g.draw_path(drawing::Pen(argb_from_colorref(white), 1), inner);
        g.fill_path(drawing::SolidBrush(argb_from_colorref(white)), inner);
        fill_gradient(g, inner, {3, top + 1}, {10, top + 11}, argb(black, 100), argb(black, 0));
        if (state & state_hover) {
            fill_gradient(g, inner, {3, top + 1}, {11, top + 12}, argb(accent, 100), argb(black, 0));
            drawing::draw_glow(g, inner, 2, focus_halo_colour, 30);
        }
    }
    // The check comes from BM_GETCHECK, not from skin->checked, and its dot is drawn over the
    // disabled face too.
    if (checked(button)) {
        drawing::Path dot;
        dot.add_ellipse(5, top + 3, radio_dot, radio_dot);
        drawing::PathGradientBrush fill(dot);
        fill.set_centre_colour(argb(white, 100));
        const std::array<Argb, 1> surround{argb_from_colorref(radio_dot_colour)};
        fill.set_surround_colours(surround);
        g.fill_path(fill, dot);
        outline(g, dot, argb(black, 200));
    }
    // The caption starts 18 pixels in, clear of the ring.
    draw_caption(g, *skin, button, rectf(18, 2, fw, fh), gp::StringAlignmentNear, gp::StringAlignmentCenter);
    canvas.copy_to(target, area.left, area.top);
}

// Paints a check box from the carried check pictures, with an accent gradient and glow over the
// square when hovered, and its caption to the right.
void paint_check_box(HWND button, HDC target, UINT state, const RECT& area) {
    ButtonSkin* skin = find_skin<ButtonSkin>(button);
    if (!skin) return;
    Canvas canvas(button, area);
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    const float fw = static_cast<float>(canvas.width()), fh = static_cast<float>(canvas.height());
    // Centred on whole pixels: a 20-pixel button gives (20 − 13) / 2 = 3 by integer division.
    const float top = static_cast<float>(static_cast<int>(fh - check_size) / 2);
    const COLORREF accent = options().accent_colour;
    if (state & state_disabled) {
        paint_disabled_face(g, 0, 0, fw, fh);
    } else {
        // The unchecked square is always drawn; the checked picture goes over it.
        g.draw_image(carried_picture(IDR_CHECK_UNCHECKED), 0, top);
        if (checked(button)) g.draw_image(carried_picture(IDR_CHECK_CHECKED), 0, top);
        if (state & state_hover) {
            drawing::Path square;
            square.add_rectangle(0, top, check_size, check_size);
            const float from_y = (fh - 12) / 2 + 1;
            fill_gradient(g, square, {3, from_y}, {11, from_y + 11}, argb(accent, 100), argb(black, 0));
            drawing::draw_glow(g, square, 2, focus_halo_colour, 30);
        }
    }
    // The caption starts 17 pixels in, clear of the square, and ends 2 pixels short of the right
    // edge.
    draw_caption(g, *skin, button, rectf(17, 2, fw - 19, fh), gp::StringAlignmentNear, gp::StringAlignmentCenter);
    canvas.copy_to(target, area.left, area.top);
}

namespace {

// `owner_drawn_only` is true for WM_DRAWITEM, where radio buttons and check boxes are skipped
// because they paint themselves from their own procedure.
void paint_by_kind(HWND button, HDC dc, UINT state, const RECT& area, bool owner_drawn_only) {
    const ButtonSkin* skin = find_skin<ButtonSkin>(button);
    if (!skin) return;
    switch (skin->kind) {
    case picture_button: paint_picture_button(button, dc, state, area); break;
    case push_button: paint_push_button(button, dc, state, area); break;
    case state_picture_button: paint_state_picture_button(button, dc, state, area); break;
    case radio_button:
        if (!owner_drawn_only) paint_radio_button(button, dc, state, area);
        break;
    case check_box:
        if (!owner_drawn_only) paint_check_box(button, dc, state, area);
        break;
    default: break;
    }
}

}  // namespace

// Paints a button now through its window DC, outside WM_PAINT, adding the hover and disabled bits
// the caller's state may not carry.
void repaint_button(HWND button, UINT state, bool hover) {
    if (hover) state |= state_hover;
    if (!IsWindowEnabled(button)) state |= state_disabled;
    WindowDc dc(button);
    paint_by_kind(button, dc.get(), state, client_area(button), false);
}

// False for an item that is no button or no skinned button, leaving it to whoever else handles
// WM_DRAWITEM; itemState is passed as it comes, and the push face key keeps only the bits it
// draws.
bool draw_owner_button(WindowSkin&, const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_BUTTON) return false;
    const ButtonSkin* skin = find_skin<ButtonSkin>(item.hwndItem);  // registered: it has its "Hw_lbID"
    if (!skin) return false;
    paint_by_kind(item.hwndItem, item.hDC, item.itemState, item.rcItem, true);
    return true;
}

namespace {

// TrackMouseEvent asks for one WM_MOUSELEAVE; the request is renewed on every mouse move so each
// leave is reported.
void track_leave(HWND window) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
}

// The paint scope ends before DefWindowProcW sees the message, and the previous procedure is never
// called, so the system's own drawing of the radio button or check box does not run over the skin.
LRESULT finish_paint(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT state,
                     void (*painter)(HWND, HDC, UINT, const RECT&)) {
    {
        PaintScope paint(window);
        painter(window, paint.dc(), state | (IsWindowEnabled(window) ? 0 : state_disabled), client_area(window));
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK button_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    ButtonSkin* skin = find_skin<ButtonSkin>(window);
    WindowSkin* r = owner_record(window);
    // A window without a skin or owner record goes to its previous procedure untouched.
    if (!skin || !r) return call_previous(window, message, wparam, lparam);
    const bool drawn_by_itself = skin->kind == radio_button || skin->kind == check_box;
    // Used only when drawn_by_itself; for other kinds its value is never called.
    auto own_painter = skin->kind == radio_button ? paint_radio_button : paint_check_box;
    switch (message) {
    // A moved button is invalidated with erase so it is drawn again over what now lies under it.
    case WM_MOVE: InvalidateRect(window, nullptr, TRUE); break;
    case WM_SETFOCUS: skin->focused = true; break;
    case WM_KILLFOCUS: skin->focused = false; break;
    // The caption is kept in UTF-8 for painting; the message still reaches the previous procedure
    // so the window's own text changes too.
    case WM_SETTEXT: skin->text = lparam ? to_utf8(reinterpret_cast<const wchar_t*>(lparam)) : std::string(); break;
    case WM_PAINT:
        if (drawn_by_itself) return finish_paint(window, message, wparam, lparam, 0, own_painter);
        break;
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wparam);
        // No background is erased here: the DC gets transparent text and the skin's text colour,
        // and the previous procedure never sees the message.
        SetBkMode(dc, TRANSPARENT);
        return static_cast<LRESULT>(SetTextColor(dc, text_colour(window)));
    }
    // The non-client area is reported done and never drawn.
    case WM_NCPAINT: return 1;
    case BM_SETSTYLE:
        // A dialog moves its default between buttons by setting their style: a skinned push button
        // stays owner-drawn and remembers whether it is the default.
        if (skin->kind != push_button) break;
        skin->default_button = (wparam & button_type_mask) == BS_DEFPUSHBUTTON;
        // Only the type bits are replaced; a request for BS_DEFPUSHBUTTON sets default_button and
        // passes on BS_OWNERDRAW with the other style bits kept.
        wparam = (wparam & ~static_cast<WPARAM>(button_type_mask)) | BS_OWNERDRAW;
        break;
    case WM_GETDLGCODE:
        // What the dialog asks to find the button Enter presses; owner-drawn, the button would
        // answer as neither kind.
        if (skin->kind == push_button) {
            const LRESULT code = call_previous(window, message, wparam, lparam) & ~(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
            // The previous procedure's answer is kept except for both push flags, of which the one
            // default_button picks is put back.
            return code | (skin->default_button ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        }
        break;
    case WM_KEYDOWN:
    case BM_SETCHECK:
    case WM_LBUTTONDOWN:
        // For radio buttons and check boxes, on a click, a set check or the space key: the
        // previous procedure runs first so the check changes, then the button is repainted, a
        // radio as pressed, and DefWindowProcW gives the result so the previous procedure does not
        // run twice.
        if (drawn_by_itself && (message != WM_KEYDOWN || wparam == VK_SPACE)) {
            call_previous(window, message, wparam, lparam);
            repaint_button(window, skin->kind == radio_button ? state_pressed : 0, false);
            return DefWindowProcW(window, message, wparam, lparam);
        }
        break;
    case WM_MOUSEMOVE:
        track_leave(window);
        // The candidate is set on every move, but the button is repainted hovered only when hover
        // moves to it from elsewhere, so moves inside one button repaint it once.
        r->control_hover.candidate = skin->index;
        if (r->control_hover.shown != r->control_hover.candidate || r->control_hover.family != hover_button) {
            repaint_button(window, 0, true);
            r->control_hover.shown = r->control_hover.candidate;
            r->control_hover.family = hover_button;
        }
        break;
    // Clears the shown hover, so the next move over the button repaints it hovered.
    case WM_LBUTTONUP: r->control_hover.shown = 0; break;
    case WM_LBUTTONDBLCLK:
        // A quick second click on a push button is a second click (a host hits 停止 twice to cut a
        // fade, an effect twice to restart it): owner-drawn, the system button would only report a
        // double click and never press. Other kinds never see it.
        if (skin->kind == push_button) return call_previous(window, WM_LBUTTONDOWN, wparam, lparam);
        // Radio buttons, check boxes and picture kinds swallow the double click.
        return 0;
    case WM_MOUSELEAVE:
        r->control_hover.shown = 0;
        // The hover look is taken off at once, the focus look kept when the button still has
        // focus.
        repaint_button(window, skin->focused ? state_focused : 0, false);
        break;
    default: break;
    }
    return call_previous(window, message, wparam, lparam);
}

// Null when the button is skinned in another family already.
ButtonSkin* register_button(int window_index, HWND button, int kind) {
    // Null when register_control refuses the button, as when it is skinned in another family.
    ButtonSkin* skin = register_control<ButtonSkin>(window_index, button, button_procedure);
    if (!skin) return nullptr;
    skin->kind = kind;
    // Text and font are read once here; later captions arrive through WM_SETTEXT.
    skin->text = utf8_window_text(button);
    skin->font = query_font(button);
    return skin;
}

}  // namespace

// Skins the direct BUTTON children of `parent` as owner-drawn push buttons, when control skinning
// is on.
void skin_push_buttons(int window_index, HWND parent) {
    if (!options().skin_controls) return;
    for (HWND b = FindWindowExW(parent, nullptr, L"BUTTON", nullptr); b; b = FindWindowExW(parent, b, L"BUTTON", nullptr)) {
        const LONG_PTR style = GetWindowLongPtrW(b, GWL_STYLE);
        // Buttons whose style has bit_2 or bit_4 set, or both bit_1 and bit_8, are passed over.
        if ((style & bit_2) || (style & bit_4) || ((style & bit_1) && (style & bit_8))) continue;
        // A button already registered is skipped, so a second call registers only buttons not seen
        // before.
        if (find_in_family(window_index, b, Family::button)) continue;
        ButtonSkin* skin = register_button(window_index, b, push_button);
        if (!skin) continue;
        // Read before the owner-draw bits replace the type, which would hide BS_DEFPUSHBUTTON.
        skin->default_button = (style & button_type_mask) == BS_DEFPUSHBUTTON;
        // Or-ing BS_OWNERDRAW (0xB) gives type 0xB whether the type was BS_PUSHBUTTON (0) or
        // BS_DEFPUSHBUTTON (1).
        SetWindowLongPtrW(b, GWL_STYLE, GetWindowLongPtrW(b, GWL_STYLE) | BS_OWNERDRAW);
    }
}

// Makes `button` a picture button with `looks`, under its nearest skinned ancestor: false when
// there is none or registration fails. An existing skin is reused, or one is registered as a push
// button, before its kind, pictures, layout and text are set. An empty tooltip leaves any tooltip
// it already has.
bool skin_picture_button(HWND button, const PictureButtonLooks& looks, const std::string& tooltip) {
    const int window_index = find_skinned_ancestor(button);
    // An index of 0 means no skinned ancestor was found.
    if (!window_index) return false;
    ButtonSkin* skin = find_in_family(window_index, button, Family::button) ? find_skin<ButtonSkin>(button) : nullptr;
    if (!skin) skin = register_button(window_index, button, push_button);
    if (!skin) return false;
    skin->kind = looks.per_state ? state_picture_button : picture_button;
    skin->picture = looks.pictures.normal;
    skin->hover_picture = looks.pictures.hover;
    skin->pressed_picture = looks.pictures.pressed;
    skin->disabled_picture = looks.pictures.disabled;
    skin->layout = looks.layout;
    skin->text = utf8_window_text(button);
    if (!tooltip.empty()) {
        if (skin->tooltip.window()) {
            skin->tooltip.set_text(tooltip_id, tooltip);
        } else {
            skin->tooltip = drawing::ToolTipWindow(button, false);
            skin->tooltip.add_tool(client_area(button), tooltip, tooltip_id);
        }
    }
    // Owner-drawn from now on, and invalidated so the new look shows at the next paint.
    SetWindowLongPtrW(button, GWL_STYLE, GetWindowLongPtrW(button, GWL_STYLE) | BS_OWNERDRAW);
    InvalidateRect(button, nullptr, FALSE);
    return true;
}

// Skins the direct BUTTON children of `parent` that are auto radio buttons or, by their style
// bits, check boxes; owner-drawn buttons are left alone.
void skin_check_radio(int window_index, HWND parent) {
    if (!options().skin_controls) return;
    for (HWND b = FindWindowExW(parent, nullptr, L"BUTTON", nullptr); b; b = FindWindowExW(parent, b, L"BUTTON", nullptr)) {
        const LONG_PTR style = GetWindowLongPtrW(b, GWL_STYLE);
        const LONG_PTR type = style & button_type_mask;
        if (type == BS_OWNERDRAW) continue;
        int kind = 0;
        if (type == BS_AUTORADIOBUTTON) kind = radio_button;
        else if ((style & bit_2) && !(style & bit_4)) kind = check_box;
        else continue;
        ButtonSkin* skin = register_button(window_index, b, kind);
        if (!skin) continue;
        // The check state at registration and the parent are stored on the skin; painting itself
        // reads the check through BM_GETCHECK.
        skin->checked = checked(b);
        skin->parent = parent;
    }
}

}  // namespace control_skins
