// The caption buttons: their layout and strict hit test, their normal, highlighted and pressed
// looks, the highlight that fades in and out in 20 ms steps, and their commands.
#include <commctrl.h>

#include <optional>

#include "drawing/colour.h"
#include "drawing/graphics.h"
#include "drawing/image.h"
#include "drawing/linear_gradient_brush.h"
#include "drawing/round_rect.h"
#include "drawing/picture_cache.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

using drawing::argb_from_colorref;

namespace {

constexpr COLORREF white = 0xFFFFFF, black = 0, red = 0x0000FF;
constexpr int button_pitch = 27;        // a button and the one-pixel gap after it
constexpr int close_hit_width = 40;     // the close button's hit box reaches past its glyph
// The strip's height in pixels; the hit test and the separators measure from it.
constexpr int strip_height = 22;
constexpr float close_corner = 5;
constexpr float top_corner = 1;
// The rim's height as a fraction of the button's: a 20-pixel button gets a 16-pixel rim.
constexpr float rim_height = 0.8f;

struct Box {
    float x, y, width, height;
};

// Where button b is drawn: one pixel left of its hit rectangle, at its glyph's size.
Box drawn_box(const WindowSkin& r, const CaptionButton& b) {
    // The size comes from the button's glyph fields, not its hit rectangle. The close button
    // therefore draws narrower than its 40-pixel hit box.
    return {b.rect.x - 1, static_cast<float>(r.caption.strip.y + 1), static_cast<float>(b.width), static_cast<float>(b.height)};
}

RECT rect_of(const Box& box) {
    return {static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.x + box.width),
            static_cast<int>(box.y + box.height)};
}

// An open figure whose only rounded corner is the top right one: the close button at the window's
// top right corner.
void add_corner_shape(drawing::Path& path, float x, float y, float w, float h, float d) {
    // The path runs from the bottom left up, across, round the top-right arc (d is the arc's
    // diameter) and down the right side. The bottom edge is left open.
    path.add_line(x, y + h, x, y);
    path.add_line(x, y, x + w - d, y);
    path.add_arc(x + w - d, y, d, d, 270, 90);
    path.add_line(x + w, y + d, x + w, y + h);
}

drawing::LinearGradientBrush vertical_gradient(float x, float y, float height, Argb top, Argb bottom) {
    return drawing::LinearGradientBrush(gp::PointF(x, y), gp::PointF(x, y + height), top, bottom);
}

bool is_close(const CaptionButton& b) { return b.kind == CaptionButtonKind::close; }

}  // namespace

void SkinEngine::layout_caption_buttons(WindowSkin& r) {
    RECT client;
    GetClientRect(r.window, &client);
    // The strip is right-aligned: a client right of 500 and a strip width of 110 put it at x 391.
    r.caption.strip.x = client.right - r.caption.strip.width + 1;
    r.caption.strip.height = strip_height;
    // Buttons are numbered from 1, and each button's tooltip tool uses the same number as its id.
    for (int i = 1; i <= r.caption.count(); ++i) {
        CaptionButton& b = *r.caption.button(i);
        // Button 3 starts at strip.x + 2 + 54. Only the close button gets the wider hit width.
        b.rect = {static_cast<float>(r.caption.strip.x + 2 + button_pitch * (i - 1)), static_cast<float>(r.caption.strip.y + 1),
                  static_cast<float>(is_close(b) ? close_hit_width : caption_button_width),
                  static_cast<float>(caption_button_height)};
        const RECT tool{static_cast<int>(b.rect.x), static_cast<int>(b.rect.y), static_cast<int>(b.rect.x + b.rect.width),
                        static_cast<int>(b.rect.y + b.rect.height)};
        // The tooltip rectangles move with each layout, so they follow the buttons when the window
        // resizes.
        r.caption.tooltips.move_tool(static_cast<UINT_PTR>(i), tool);
        r.caption.tooltips.set_text(static_cast<UINT_PTR>(i), b.tooltip);
    }
}

int SkinEngine::hit_test_caption_button(WindowSkin& r, int x, int y) {
    // Points left of, above or below the strip are rejected before any button is tested.
    if (x < r.caption.strip.x || y < r.caption.strip.y || y > r.caption.strip.y + r.caption.strip.height) return 0;
    const auto px = static_cast<float>(x), py = static_cast<float>(y);
    for (int i = 1; i <= r.caption.count(); ++i) {
        const FloatRect& b = r.caption.buttons[static_cast<size_t>(i - 1)].rect;
        // The inequalities are strict, so points on a button's edge miss. The first button
        // containing the point wins.
        if (b.x < px && px < b.x + b.width && b.y < py && py < b.y + b.height) return i;
    }
    return 0;
}

int SkinEngine::find_maximize_button(WindowSkin& r) {
    for (int i = 1; i <= r.caption.count(); ++i)
        if (r.caption.buttons[static_cast<size_t>(i - 1)].kind == CaptionButtonKind::maximise) return i;
    return 0;
}

void SkinEngine::draw_glyph(drawing::Graphics& surface, const WindowSkin& r, const CaptionButton& b, float width) {
    // A maximise button shows its second glyph while the window is maximised.
    const bool restore_symbol = b.kind == CaptionButtonKind::maximise && r.maximised;
    const drawing::CachedPicture glyph = drawing::cached_picture(restore_symbol ? b.second_glyph : b.glyph);
    const Box box = drawn_box(r, b);
    if (glyph) surface.draw_image(glyph, gp::RectF(box.x, box.y, width, box.height));
}

// pressed draws its own pressed look and shows the box at once, ignoring surface and
// highlight_alpha. Otherwise it draws the highlight at highlight_alpha, the shine, glyph and
// separators onto surface, or onto the back buffer when surface is null.
void SkinEngine::paint_caption_button(WindowSkin& r, int button, drawing::Graphics* surface, bool pressed,
                                      int highlight_alpha) {
    const CaptionButton* b = r.caption.button(button);
    if (!b || !r.frame.back_buffer) return;
    const Box box = drawn_box(r, *b);

    if (pressed) {
        {
            drawing::Graphics own(r.frame.back_buffer.dc());
            // The caption area is restored first, so the translucent fill does not stack on an
            // earlier look.
            restore_caption_area(r, rect_of(box));
            drawing::Path shape;
            if (is_close(*b))
                add_corner_shape(shape, box.x, box.y, box.width, box.height, close_corner);
            else
                shape.add_rectangle(box.x, box.y, box.width, box.height);
            // A pressed close button runs from solid red to faint white; the other buttons darken
            // slightly.
            const Argb top = is_close(*b) ? argb_from_colorref(red, 255) : argb_from_colorref(black, 80);
            const Argb bottom = is_close(*b) ? argb_from_colorref(white, 30) : argb_from_colorref(white, 5);
            own.fill_path(vertical_gradient(box.x, box.y, box.height, top, bottom), shape);
            draw_glyph(own, r, *b, box.width - 1);
        }
        r.show_back_buffer(rect_of(box));
        return;
    }

    // A caller's surface belongs to the caller, who shows the result. Without one, this call draws
    // on the back buffer and shows the box itself.
    std::optional<drawing::Graphics> own;
    if (!surface) {
        own.emplace(r.frame.back_buffer.dc());
        own->set_smoothing_mode(gp::SmoothingModeAntiAlias);
        surface = &*own;
        restore_caption_area(r, rect_of(box));
    }
    paint_button_highlight(*surface, r, button, highlight_alpha);
    surface->fill_rectangle(
        vertical_gradient(box.x, box.y, box.height, argb_from_colorref(white, 50), argb_from_colorref(black, 0)),
        gp::RectF(box.x - 1, box.y, box.width + 1, box.height - 1));
    draw_glyph(*surface, r, *b, box.width);
    paint_button_separators(r, button, *surface);
    if (own) {
        // The Graphics is ended before show_back_buffer, so its drawing is complete first.
        own.reset();
        r.show_back_buffer(rect_of(box));
    }
}

void SkinEngine::paint_button_highlight(drawing::Graphics& surface, WindowSkin& r, int button, int alpha) {
    const CaptionButton* b = r.caption.button(button);
    if (!b) return;
    const Box h = drawn_box(r, *b);
    // The caption area is restored with a margin around the drawn box: one pixel left, two right
    // and one below.
    restore_caption_area(r, {static_cast<int>(h.x) - 1, static_cast<int>(h.y),
                                        static_cast<int>(h.x + h.width) + 2, static_cast<int>(h.y + h.height) + 1});
    if (alpha <= 0) return;  // every layer would be invisible

    drawing::Path top_shape;
    drawing::add_top_round_rect(top_shape, h.x, h.y, h.width, h.height, top_corner);
    // A dark veil at a fifth of the alpha: alpha 100 gives 20.
    surface.fill_path(vertical_gradient(h.x, h.y, h.height, argb_from_colorref(black, alpha / 5), argb_from_colorref(white, 0)),
                      top_shape);
    if (is_close(*b)) {
        drawing::Path corner;
        add_corner_shape(corner, h.x, h.y, h.width, h.height, close_corner);
        // The close button gets red over its corner shape; the others get the accent colour over
        // the top shape.
        surface.fill_path(vertical_gradient(h.x, h.y, h.height, argb_from_colorref(red, alpha), argb_from_colorref(white, 0)),
                          corner);
    } else {
        const COLORREF accent = skin_state().options.accent_colour;
        surface.fill_path(vertical_gradient(h.x, h.y, h.height, argb_from_colorref(accent, alpha), argb_from_colorref(white, 0)),
                          top_shape);
    }
    drawing::Path rim;
    // The rim height is cut to whole pixels: 20 × 0.8 gives 16.
    const auto rim_h = static_cast<float>(static_cast<int>(h.height * rim_height));
    if (is_close(*b))
        add_corner_shape(rim, h.x, h.y, h.width - 1, rim_h, close_corner);
    else
        drawing::add_top_round_rect(rim, h.x, h.y, h.width - 1, rim_h, top_corner);
    // The rim's top is white at four fifths of the alpha: alpha 100 gives 80.
    const auto rim_brush = vertical_gradient(h.x, h.y, h.height, argb_from_colorref(white, static_cast<int>(alpha * 0.8)),
                                             argb_from_colorref(white, 0));
    surface.draw_path(drawing::Pen(rim_brush, 1), rim);
}

void SkinEngine::paint_button_separators(WindowSkin& r, int button, drawing::Graphics& surface) {
    // Indices outside 1 to count() draw nothing.
    if (button < 1 || button > r.caption.count()) return;
    const auto t = static_cast<float>(r.caption.strip.y), s = static_cast<float>(r.caption.strip.height);
    auto separator = [&](float x, int alpha) {
        // Each separator fades from alpha at the strip's top to clear near its bottom.
        const auto brush = vertical_gradient(x, t, s - 3, argb_from_colorref(black, alpha), argb_from_colorref(black, 0));
        surface.draw_line(drawing::Pen(brush, 1), x, t + 1, x, t + s - 4);
    };
    const auto left_of = [&r](int i) { return static_cast<float>(static_cast<int>(r.caption.buttons[static_cast<size_t>(i - 1)].rect.x - 2)); };
    // The line left of the first button is darker (100 against 60). The line right of a button is
    // drawn only when a next button exists, at that button's left edge.
    separator(left_of(button), button == 1 ? 100 : 60);
    if (button < r.caption.count()) separator(left_of(button + 1), 60);
}

void SkinEngine::run_caption_command(WindowSkin& r, int button) {
    CaptionButton* b = r.caption.button(button);
    if (!b) return;
    HWND window = r.window;
    switch (b->kind) {
    case CaptionButtonKind::close: SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case CaptionButtonKind::maximise:
        // The maximised flag is flipped before the command is sent. It decides between SC_MAXIMIZE
        // and SC_RESTORE, and draw_glyph uses it to choose the restore symbol.
        r.needs_full_repaint = true;
        r.minimised = false;
        r.maximised = !r.maximised;
        SendMessageW(window, WM_SYSCOMMAND, r.maximised ? SC_MAXIMIZE : SC_RESTORE, 0);
        break;
    case CaptionButtonKind::minimise:
        r.minimised = true;
        SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case CaptionButtonKind::help: run_without_tooltip(r, r.caption.help_routine); break;
    case CaptionButtonKind::main_menu: run_without_tooltip(r, r.caption.menu_routine); break;
    case CaptionButtonKind::custom: run_without_tooltip(r, b->routine); break;
    }
}

void SkinEngine::run_without_tooltip(WindowSkin& r, const std::function<void()>& routine) {
    if (!routine) return;
    // What the routine opens (the main menu, a message box) would lie under the button's tooltip,
    // which could even come up over it while the menu runs. The routine may change the skin table:
    // only the tooltip's own window is kept.
    HWND tooltip = r.caption.tooltips.window();
    if (tooltip) {
        SendMessageW(tooltip, TTM_POP, 0, 0);
        SendMessageW(tooltip, TTM_ACTIVATE, FALSE, 0);
    }
    std::function<void()> run = routine;  // the record holding it may go meanwhile
    run();
    // The routine may have destroyed the tooltip, so it is reactivated only while it is still a
    // window.
    if (tooltip && IsWindow(tooltip)) SendMessageW(tooltip, TTM_ACTIVATE, TRUE, 0);
}

namespace {

// A fade is running while it names a button and has not reached fade_steps.
bool fading(const Fade& f) { return f.button > 0 && f.step < fade_steps; }

}  // namespace

void SkinEngine::start_hover_fade_out(WindowSkin& r) {
    // A fade-out still running ends at once; the leaving button fades out from the alpha it shows.
    if (fading(r.caption.fade_out)) paint_caption_button(r, r.caption.fade_out.button, nullptr, false, 0);
    // A button still fading in at step 3 starts its fade-out at fade_steps − 3. The next timer
    // step then paints alpha 2 × fade_alpha_step, one step down from what it showed. A fully shown
    // button starts its fade-out at step 0, from full alpha.
    const int shown_steps = r.caption.fade_in.button == r.caption.hovered ? r.caption.fade_in.step : fade_steps;
    r.caption.fade_out = {r.caption.hovered, fade_steps - shown_steps};
    // The fade-in is cleared so the leaving button does not keep brightening alongside its
    // fade-out.
    if (r.caption.fade_in.button == r.caption.hovered) r.caption.fade_in = {};
    // The timer stopped if the pointer rested: the fade needs it again.
    SetTimer(r.window, caption_fade_timer_id, caption_fade_period_ms, nullptr);
}

void SkinEngine::hover_mouse_move(WindowSkin& r, int x, int y) {
    if (!r.caption_active) return;
    // The strip test reaches two pixels left of the strip and measures y from 0 rather than from
    // strip.y.
    const bool in_strip = r.caption.strip.x - 2 <= x && x <= r.caption.strip.x + r.caption.strip.width && 0 <= y && y <= r.caption.strip.height;
    if (in_strip) {
        if (!r.caption.timer_running) {
            SetTimer(r.window, caption_fade_timer_id, caption_fade_period_ms, nullptr);
            r.caption.timer_running = true;
        }
    } else {
        r.caption.timer_running = false;  // the timer runs on until its step stops it
    }
    pointer_button_ = hit_test_caption_button(r, x, y);
    // The button being left fades out, and a newly entered button fades in from step 0.
    if (r.caption.hovered > 0 && pointer_button_ != r.caption.hovered) start_hover_fade_out(r);
    if (pointer_button_ > 0 && pointer_button_ != r.caption.hovered) {
        r.caption.fade_in = {pointer_button_, 0};
        SetTimer(r.window, caption_fade_timer_id, caption_fade_period_ms, nullptr);
    }
    // Holds the button under the pointer, or 0 outside any button.
    r.caption.hovered = pointer_button_;
}

void SkinEngine::hover_timer_step(WindowSkin& r) {
    if (!r.caption_active) return;
    if (fading(r.caption.fade_in)) {
        ++r.caption.fade_in.step;
        // Fade-in alpha grows by fade_alpha_step on each step.
        paint_caption_button(r, r.caption.fade_in.button, nullptr, false, r.caption.fade_in.step * fade_alpha_step);
    }
    if (fading(r.caption.fade_out)) {
        ++r.caption.fade_out.step;
        // Fade-out alpha falls from fade_steps × fade_alpha_step by one step each tick.
        paint_caption_button(r, r.caption.fade_out.button, nullptr, false,
                             fade_steps * fade_alpha_step - r.caption.fade_out.step * fade_alpha_step);
    }
    // Once the mouse is no longer tracked or has left the strip, and no fade-out is running, all
    // hover state is reset and the timer stops. A fade-in still running is cut off at this point.
    if ((!r.mouse_tracked || !r.caption.timer_running) && !fading(r.caption.fade_out)) {
        r.caption.timer_running = false;
        KillTimer(r.window, caption_fade_timer_id);
        r.caption.hovered = 0;
        r.caption.fade_in = {};
        r.caption.fade_out = {};
    } else if (!fading(r.caption.fade_in) && !fading(r.caption.fade_out)) {
        // Nothing fades while the pointer rests in the strip: the next fade starts the timer again.
        KillTimer(r.window, caption_fade_timer_id);
    }
}

void SkinEngine::hover_mouse_leave(WindowSkin& r) {
    // With no button hovered there is nothing to fade.
    if (!r.caption_active || r.caption.hovered <= 0) return;
    start_hover_fade_out(r);
    r.caption.hovered = 0;
}
