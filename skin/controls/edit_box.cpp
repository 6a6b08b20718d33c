/*
 * Skins the edit boxes under a parent window. skin_edits_combos registers each child "Edit" not
 * yet in the edit family and hands the combo boxes to their own skin. When list alpha is set, it
 * also registers the first edit inside each combo box. edit_procedure keeps focus, hover and a
 * held left button in the EditSkin, and the current hover in the owning window's record. It
 * repaints the frame through paint_edit_frame, and when list alpha is set it invalidates the edit
 * after scrolling or typing so its face is drawn again, before passing each message on to the
 * previous procedure.
 */
#include "skin/controls/edit_box.h"

#include "drawing/solid_brush.h"
#include "skin/controls/combo_box.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"

namespace control_skins {

namespace {

const ControlSkinOptions& options() { return skin_state().options; }

bool in_combo(HWND edit) { return class_is(GetParent(edit), L"ComboBox"); }
bool has_scroll_bar(HWND edit) { return (GetWindowLongPtrW(edit, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0; }

// Fills the canvas of the client area with white at list_alpha and copies it into the erase DC;
// false only when no canvas could be made.
bool paint_edit_background(HWND edit, HDC dc) {
    const RECT area = client_in_window(edit);
    Canvas canvas(edit, area);
    if (!canvas) return false;
    canvas.graphics().fill_rectangle(drawing::SolidBrush(argb(white, options().list_alpha)),
                                     gp::RectF(0, 0, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())));
    canvas.copy_to(dc);
    return true;
}

// Messages go on to the previous procedure, with two exceptions. WM_ERASEBKGND returns 1 when
// translucent, so the control does not erase over the drawn face. WM_NCPAINT returns 0 after the
// skin draws the frame and scroll bars itself. Without an edit skin or an owner record, the
// message passes through untouched.
LRESULT CALLBACK edit_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    EditSkin* skin = find_skin<EditSkin>(window);
    WindowSkin* r = owner_record(window);
    if (!skin || !r) return call_previous(window, message, wparam, lparam);
    const bool translucent = options().list_alpha_set;
    switch (message) {
    case WM_MOVE:
        if (translucent) InvalidateRect(window, nullptr, TRUE);
        break;
    case WM_SETFOCUS: skin->focused = true; break;
    case WM_KILLFOCUS:
        skin->focused = false;
        if (in_combo(window)) paint_edit_frame(window, false, false);
        else InvalidateRect(window, nullptr, TRUE);
        break;
    // The frame goes first, and the message still reaches the control so it draws its text.
    case WM_PAINT: paint_edit_frame(window, skin->focused, skin->hovered); break;
    case WM_ERASEBKGND:
        if (translucent) {
            paint_edit_background(window, reinterpret_cast<HDC>(wparam));
            return 1;
        }
        break;
    case WM_NCPAINT:
        paint_edit_frame(window, skin->focused, skin->hovered);
        draw_scroll_bars(window);
        return 0;
    case WM_KEYDOWN:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_LBUTTONDOWN:
        if (message == WM_LBUTTONDOWN) skin->button_held = true;
        // When translucent, scrolling always forces a full redraw with erase. Keys and clicks do
        // so only in an edit without scroll bars.
        if (translucent && (message == WM_HSCROLL || message == WM_VSCROLL || !has_scroll_bar(window)))
            InvalidateRect(window, nullptr, TRUE);
        break;
    case WM_LBUTTONUP: skin->button_held = false; break;
    case WM_MOUSEMOVE: {
        // Asking for TME_LEAVE makes Windows post WM_MOUSELEAVE, which clears the hover state
        // below.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        r->control_hover.candidate = skin->index;
        // The frame is repainted only when the hover record shows another control, family or
        // parent. For example, moving from the edit with index 3 to the one with index 4 repaints,
        // while further moves inside edit 4 do not.
        if (r->control_hover.candidate != r->control_hover.shown || r->control_hover.family != hover_edit || r->control_hover.parent != GetParent(window)) {
            skin->hovered = true;
            paint_edit_frame(window, skin->focused, true);
            r->control_hover.shown = r->control_hover.candidate;
            r->control_hover.family = hover_edit;
            r->control_hover.parent = GetParent(window);
        }
        // Dragging with the button held in a translucent edit without scroll bars redraws it on
        // each move, as a selection may change what is shown.
        if (skin->button_held && translucent && !has_scroll_bar(window)) InvalidateRect(window, nullptr, TRUE);
        break;
    }
    case WM_MOUSELEAVE:
        r->control_hover.shown = 0;
        skin->hovered = false;
        paint_edit_frame(window, skin->focused, false);
        break;
    default: break;
    }
    return call_previous(window, message, wparam, lparam);
}

void register_edit(int window_index, HWND edit) {
    register_control<EditSkin>(window_index, edit, edit_procedure);
    // The text colour property starts at 0, which as a COLORREF is black.
    set_int_property(edit, skin_property::text_colour, 0);
}

}  // namespace

// Draws the border only. The canvas covers the whole window, and its clip excludes the client
// rectangle. When hovered, a 2-pixel accent line is inset by 1. Otherwise a 1-pixel line sits at
// the outer edge, in the accent colour when focused and black at alpha 80 when not. Nothing
// happens for an unskinned edit or one inside a combo box.
void paint_edit_frame(HWND edit, bool focused, bool hovered) {
    if (!find_skin(edit) || in_combo(edit)) return;
    Canvas canvas(edit, window_area(edit));
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    const RECT client = client_in_window(edit);
    const auto w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    g.set_clip(gp::RectF(static_cast<float>(client.left), static_cast<float>(client.top),
                         static_cast<float>(client.right - client.left), static_cast<float>(client.bottom - client.top)),
               gp::CombineModeExclude);
    g.fill_rectangle(drawing::SolidBrush(argb(white, options().list_alpha)), gp::RectF(0, 0, w, h));
    const COLORREF accent = options().accent_colour;
    if (hovered) g.draw_rectangle(drawing::Pen(argb(accent, 180), 2), gp::RectF(1, 1, w - 2, h - 2));
    else g.draw_rectangle(drawing::Pen(focused ? argb(accent, 180) : argb(black, 80), 1), gp::RectF(0, 0, w - 1, h - 1));
    // A null target only ends GDI+ drawing, so the canvas DC is ready for the BitBlt below.
    canvas.copy_to(nullptr);
    WindowDc dc(edit, true);
    // The client area and the visible scroll bars are left out of the blit, so the control's text
    // and the bars from draw_scroll_bars are not painted over.
    ExcludeClipRect(dc.get(), client.left, client.top, client.right, client.bottom);
    RECT bars[2];
    for (int i = 0, count = scroll_bar_areas(edit, bars); i < count; ++i)
        ExcludeClipRect(dc.get(), bars[i].left, bars[i].top, bars[i].right, bars[i].bottom);
    BitBlt(dc.get(), 0, 0, canvas.width(), canvas.height(), canvas.dc(), 0, 0, SRCCOPY);
}

void skin_edits_combos(int window_index, HWND parent) {
    if (!options().skin_controls) return;
    for (HWND e = FindWindowExW(parent, nullptr, L"Edit", nullptr); e; e = FindWindowExW(parent, e, L"Edit", nullptr))
        if (!find_in_family(window_index, e, Family::edit)) register_edit(window_index, e);
    skin_combo_boxes(window_index, parent);
    if (!options().list_alpha_set) return;
    // Only with list alpha do the edits inside combo boxes get the translucent background. These
    // are registered without the family check used above.
    for (HWND c = FindWindowExW(parent, nullptr, L"ComboBox", nullptr); c; c = FindWindowExW(parent, c, L"ComboBox", nullptr))
        if (HWND inner = FindWindowExW(c, nullptr, L"Edit", nullptr)) register_edit(window_index, inner);
}

}  // namespace control_skins
