/*
 * Paints static controls over the skinned background. Text labels are drawn as halo text, bitmap
 * statics as a picture placed by their style, and icon statics with GDI icon drawing; blank labels
 * are painted by the system itself into the snapshot. skin_statics registers each static without
 * SS_NOTIFY with static_procedure and records its kind, placement and font. static_procedure
 * routes WM_PAINT and WM_SETTEXT to paint_static or paint_blank. fit_label_to_text switches a text
 * label to wrapping within its width and grows it to the measured text height.
 */
#include "skin/controls/statics.h"

#include <algorithm>

#include "drawing/bitmap.h"
#include "drawing/clip_children.h"
#include "drawing/painted_text.h"
#include "drawing/string_format.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"

namespace control_skins {

namespace {

enum StaticKind : int { text_static = 1, bitmap_static = 2, icon_static = 3 };
enum Placement : int { placed_at_origin = 0, placed_bottom_right = 1, placed_centred = 2, placed_stretched = 3 };
// Extra width, added to the font size, that a one-line label's text box gets past the label's
// right edge.
constexpr int label_text_margin = 10;

drawing::TextFont text_font(const StaticSkin& skin) {
    return {skin.font.face, static_cast<float>(skin.font.size), skin.font.style};
}

bool is_blank(HWND label, const StaticSkin& skin) {
    // A bitmap static is blank only when it holds neither a bitmap nor an icon, matching
    // paint_static's fallback to the icon.
    if (skin.static_kind == bitmap_static)
        return !SendMessageW(label, STM_GETIMAGE, IMAGE_BITMAP, 0) && !SendMessageW(label, STM_GETICON, 0, 0);
    if (skin.static_kind == icon_static) return !SendMessageW(label, STM_GETICON, 0, 0);
    std::string text = utf8_window_text(label);
    // A text of only spaces counts as blank, and so does the empty text, since std::all_of is true
    // on an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// A blank label: the system paints it (its background, a focus line) into the background snapshot.
void paint_blank(HWND label, HDC target) {
    const RECT area = client_area(label);
    Canvas canvas(label, area);
    if (!canvas) return;
    // Ends drawing with no target, so the canvas DC holds just the background before the previous
    // procedure paints into it through WM_PAINT's wparam.
    canvas.copy_to(nullptr);
    call_previous(label, WM_PAINT, reinterpret_cast<WPARAM>(canvas.dc()), 0);
    // The result, the system's drawing over the skinned background, goes to the paint DC at the
    // client origin.
    BitBlt(target, 0, 0, canvas.width(), canvas.height(), canvas.dc(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK static_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    StaticSkin* skin = find_skin<StaticSkin>(window);
    if (!skin) return call_previous(window, message, wparam, lparam);
    switch (message) {
    // Invalidating with erase leaves the repaint to WM_PAINT, since the background behind the
    // label has changed.
    case WM_MOVE: InvalidateRect(window, nullptr, TRUE); break;
    case WM_SETTEXT: {
        // The new text must be in place before the label paints it.
        const LRESULT result = call_previous(window, message, wparam, lparam);
        paint_static(window);
        return result;
    }
    case WM_PAINT: {
        {
            // Every way out ends the paint.
            PaintScope paint(window);
            // Blank labels keep the system's own painting, such as a focus line; the others get
            // the skin's.
            if (is_blank(window, *skin)) paint_blank(window, paint.dc());
            else paint_static(window);
        }
        // The scope has ended the paint before the default procedure runs, and the previous
        // procedure never gets this WM_PAINT.
        return DefWindowProcW(window, message, wparam, lparam);
    }
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wparam);
        SetBkMode(dc, TRANSPARENT);
        // Sets transparent mode and the control's text colour on the erase DC, returns the colour
        // SetTextColor reports, and does not pass the message on.
        return static_cast<LRESULT>(SetTextColor(dc, text_colour(window)));
    }
    default: break;
    }
    return call_previous(window, message, wparam, lparam);
}

}  // namespace

void paint_static(HWND label) {
    StaticSkin* skin = find_skin<StaticSkin>(label);
    if (!skin) return;
    const RECT area = client_area(label);
    Canvas canvas(label, area);
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    // area.right and area.bottom serve as the client width and height.
    const auto w = static_cast<float>(area.right), h = static_cast<float>(area.bottom);
    if (skin->static_kind == text_static) {
        // A one-line label may run a little past its edge (the skin's face is wider than the system's);
        // a wrapping text stays inside, each line where the label's width ends it.
        const gp::RectF box = skin->wraps_within ? gp::RectF(0, 0, w, h)
                                                 : gp::RectF(-2, 2, w + static_cast<float>(skin->font.size + label_text_margin), h);
        // E.g. a label 100 wide with font size 9: unwrapped, the box starts at x -2, 2 pixels
        // down, and is 119 wide, so the last letters of a wider face still show.
        drawing::draw_halo_text(g, utf8_window_text(label), box, black, white, label_halo_factor, text_font(*skin));
    } else if (skin->static_kind == bitmap_static) {
        auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(label, STM_GETIMAGE, IMAGE_BITMAP, 0));
        auto icon = reinterpret_cast<HICON>(SendMessageW(label, STM_GETICON, 0, 0));
        // A bitmap is preferred, then the icon; with neither the picture is empty, and the width
        // test below skips drawing.
        drawing::Bitmap picture = bitmap ? drawing::Bitmap::from_hbitmap(bitmap)
                                         : icon ? drawing::Bitmap::from_hicon(icon) : drawing::Bitmap();
        const auto pw = static_cast<float>(picture.width()), ph = static_cast<float>(picture.height());
        if (picture.width() > 0) {
            // E.g. a 100 by 40 label with a 32 by 32 picture: centred draws at (34, 4),
            // bottom-right at (68, 8), and stretched fills 100 by 40.
            switch (skin->image_placement) {
            case placed_stretched: g.draw_image(picture, gp::RectF(0, 0, w, h)); break;
            case placed_centred: g.draw_image(picture, (w - pw) / 2, (h - ph) / 2); break;
            case placed_bottom_right: g.draw_image(picture, w - pw, h - ph); break;
            default: g.draw_image(picture, 0, 0); break;
            }
        }
    }
    // Ends GDI+ drawing before the GDI icon calls below write into the same DC, so the icon goes
    // over the finished background.
    canvas.copy_to(nullptr);
    if (skin->static_kind == icon_static) {
        if (auto icon = reinterpret_cast<HICON>(SendMessageW(label, STM_GETICON, 0, 0))) {
            // A stretched icon static fills the client area; for every other placement the icon is
            // drawn at its natural size at the origin.
            if (skin->image_placement == placed_stretched)
                DrawIconEx(canvas.dc(), 0, 0, icon, area.right, area.bottom, 0, nullptr, DI_NORMAL);
            else
                DrawIcon(canvas.dc(), 0, 0, icon);
        }
    }
    WindowDc dc(label);
    // Child windows are clipped out, so the copy does not paint over them.
    drawing::clip_children(label, dc.get());
    BitBlt(dc.get(), 0, 0, area.right, area.bottom, canvas.dc(), 0, 0, SRCCOPY);
}

int fit_label_to_text(HWND label) {
    StaticSkin* skin = find_skin<StaticSkin>(label);
    if (!skin || skin->static_kind != text_static) return 0;
    // Set before the fit test, so the label wraps from now on even when it already fits.
    skin->wraps_within = true;
    const RECT area = client_area(label);
    const std::string text = utf8_window_text(label);
    // The 1 by 1 bitmap only provides a Graphics to measure with.
    drawing::Bitmap probe(1, 1);
    drawing::Graphics g(probe);
    const drawing::Font font(text, text_font(*skin), gp::UnitPixel);
    // The layout width is the label's width; the 100000 height leaves the text unbounded below.
    const gp::RectF used = g.measure_string(text, font, gp::RectF(0, 0, static_cast<float>(area.right), 100000.0f),
                                            drawing::StringFormat());
    // The halo's blur reaches a few pixels below the last line.
    const int needed = static_cast<int>(used.Height + 0.999f) + label_halo_factor / 2;
    // E.g. a measured height of 37.2 gives 38, plus 2 for the halo, 40: a client area 30 high
    // grows by 10, and one 40 high is left alone.
    if (needed <= area.bottom) return 0;
    RECT placed;
    GetWindowRect(label, &placed);
    // Converted to parent coordinates, though with SWP_NOMOVE only the rectangle's size is used.
    MapWindowPoints(nullptr, GetParent(label), reinterpret_cast<POINT*>(&placed), 2);
    // The window grows by the client's shortfall, so its borders keep their size.
    const int grown = needed - area.bottom;
    SetWindowPos(label, nullptr, 0, 0, placed.right - placed.left, placed.bottom - placed.top + grown,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return grown;
}

void skin_statics(int window_index, HWND parent) {
    if (!skin_state().options.skin_controls) return;
    for (HWND s = FindWindowExW(parent, nullptr, L"Static", nullptr); s; s = FindWindowExW(parent, s, L"Static", nullptr)) {
        const LONG_PTR style = GetWindowLongPtrW(s, GWL_STYLE);
        // Picture boxes that take clicks have painters of their own (the banner, the navigation bar).
        if (style & SS_NOTIFY) continue;
        // A label already in the statics family is not registered again on a second pass.
        if (find_in_family(window_index, s, Family::statics)) continue;
        StaticSkin* made = register_control<StaticSkin>(window_index, s, static_procedure);
        if (!made) continue;  // skinned in another family already
        StaticSkin& skin = *made;
        // The type bits are compared under a mask, icon before bitmap; any other type is treated
        // as text.
        skin.static_kind = (style & SS_ICON) == SS_ICON ? icon_static : (style & SS_BITMAP) == SS_BITMAP ? bitmap_static : text_static;
        // Placement priority: centred image, then real-size control (stretched), then
        // right-justified, else the origin.
        skin.image_placement = (style & SS_CENTERIMAGE) ? placed_centred
                               : (style & SS_REALSIZECONTROL) ? placed_stretched
                               : (style & SS_RIGHTJUST) ? placed_bottom_right : placed_at_origin;
        skin.font = query_font(s);
        // A label that still has the default face and no font of its own takes its parent's font.
        if (skin.font.face == default_face && !SendMessageW(s, WM_GETFONT, 0, 0)) skin.font = query_font(parent);
    }
}

}  // namespace control_skins
