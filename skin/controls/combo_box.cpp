/*
 * Subclasses the combo boxes of a skinned window and paints each one itself. paint_combo draws a
 * translucent white field, a frame, a drop button with its arrow and, for a drop list, the
 * selected text into an off-screen Canvas, then copies that to the window DC with TransparentBlt.
 * Child rectangles are first filled with transparent_key, so the copy skips them and they keep
 * their own painting. combo_procedure keeps the hover and focus flags on the ComboSkin, repaints
 * on move, focus, paint and hover changes, and hands colour messages for the drop list and edit to
 * the window's child answers.
 */
#include "skin/controls/combo_box.h"

#include <commctrl.h>

#include <string>

#include "core/platform/carried_resource_ids.h"
#include "core/text/utf16.h"
#include "drawing/solid_brush.h"
#include "drawing/string_format.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"
#include "skin/controls/pictures.h"
#include "skin/window/child_answers.h"

namespace control_skins {

namespace {

constexpr int button_inset = 2;
constexpr int list_button_width = 17, edit_button_width = 18;
constexpr float text_size = 12;

// CBS_DROPDOWNLIST holds both the CBS_SIMPLE and CBS_DROPDOWN bits, so both must be set; an
// editable CBS_DROPDOWN combo has only one of them and is not a drop list.
bool is_drop_list(LONG_PTR style) { return (style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST; }

// The selected item's text now; empty when the list is empty or nothing is selected.
std::string selected_text(HWND combo) {
    // CB_GETCURSEL gives the negative CB_ERR when nothing is selected, which the next line turns
    // into empty text.
    const auto selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (selected < 0) return {};
    const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length <= 0) return {};
    // One extra character makes room for the terminator CB_GETLBTEXT writes; the resize below
    // drops it again.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return to_utf8(text);
}

// Whether `list` is the combo box's drop list and draws its lines onto the skin's translucent face.
bool translucent_drop_list(HWND combo, HWND list) {
    const ControlSkinOptions& o = skin_state().options;
    // Controls must be skinned, a list alpha must be set and the list itself must carry a skin;
    // otherwise the previous procedure colours the list.
    if (!o.skin_controls || !o.list_alpha_set || !find_skin(list)) return false;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // An owner-drawn list paints its own lines, so it is left out.
    return SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) && info.hwndList == list &&
           !(GetWindowLongPtrW(list, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
}

LRESULT CALLBACK combo_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    ComboSkin* skin = find_skin<ComboSkin>(window);
    WindowSkin* r = owner_record(window);
    // A combo without a skin or without an owning window record goes straight to its previous
    // procedure.
    if (!skin || !r) return call_previous(window, message, wparam, lparam);
    switch (message) {
    case WM_MOVE: paint_combo(window, false); break;
    case WM_SETFOCUS:
        skin->focused = true;
        // Focus is passed as 1 rather than read back from the flag, so this paint gives the frame
        // the accent colour.
        paint_combo(window, false, 1);
        break;
    case WM_KILLFOCUS: skin->focused = false; break;
    case WM_SETTEXT:
        if (FindWindowExW(window, nullptr, L"Edit", nullptr)) InvalidateRect(window, nullptr, TRUE);
        break;
    case WM_PAINT: {
        {
            // The face is painted inside the paint scope, and the message then goes to
            // DefWindowProcW, so the previous procedure never sees WM_PAINT.
            PaintScope paint(window);
            paint_combo(window, skin->hovered);
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Returning 1 reports the background as erased, so nothing is filled in under the translucent
    // face.
    case WM_ERASEBKGND: SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT); return 1;
    case WM_NCPAINT:
        paint_combo(window, skin->hovered);
        // The skin repaints first; DefWindowProcW then gets a wparam of -1 in place of the update
        // region.
        return DefWindowProcW(window, message, static_cast<WPARAM>(-1), lparam);
    case WM_MOUSEMOVE: {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        r->control_hover.candidate = skin->index;
        // Repaints only when the pointer reaches a different combo or comes from another hover
        // family. With shown 3 in the combo family, a move over combo 3 paints nothing, while one
        // over combo 4 paints it hovered.
        if ((r->control_hover.candidate > 0 && r->control_hover.candidate != r->control_hover.shown) || r->control_hover.family != hover_combo) {
            skin->hovered = true;
            paint_combo(window, true);
        }
        r->control_hover.shown = r->control_hover.candidate;
        r->control_hover.family = hover_combo;
        break;
    }
    case WM_MOUSELEAVE:
        skin->hovered = false;
        paint_combo(window, false);
        // Zeroing shown makes the next move over any combo repaint it as hovered.
        r->control_hover.shown = 0;
        break;
    case WM_COMMAND: redraw_changed_child(wparam, lparam); break;
    case WM_CTLCOLORLISTBOX:
        // Its drop list lays its lines over the skin's face as a list box of the window does.
        if (translucent_drop_list(window, reinterpret_cast<HWND>(lparam)))
            return answer_null_brush(*r, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
        break;
    case WM_CTLCOLOREDIT:
        // Its own edit is translucent as a stand-alone edit is; the window would leave it alone.
        if (skin_state().options.list_alpha_set)
            if (const auto answer = answer_transparent(*r, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)))
                return *answer;
        break;
    default: break;
    }
    return call_previous(window, message, wparam, lparam);
}

}  // namespace

void paint_combo(HWND combo, bool hovered, int focus) {
    ComboSkin* skin = find_skin<ComboSkin>(combo);
    if (!skin) return;
    const ControlSkinOptions& o = skin_state().options;
    Canvas canvas(combo, window_area(combo));
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    const int w = canvas.width(), h = canvas.height();
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    const LONG_PTR style = GetWindowLongPtrW(combo, GWL_STYLE);
    // A negative focus reads the recorded flag; 0 forces the unfocused look and any other number
    // the focused one.
    const bool focused = focus < 0 ? skin->focused : focus != 0;
    const COLORREF accent = o.accent_colour;

    g.fill_rectangle(drawing::SolidBrush(o.list_alpha_set ? argb(white, o.list_alpha) : argb_from_colorref(white)),
                     gp::RectF(0, 0, fw, fh));
    // Child windows (an editable combo's edit) keep painting themselves.
    RECT combo_rect;
    GetWindowRect(combo, &combo_rect);
    for (HWND child = GetWindow(combo, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT c;
        GetWindowRect(child, &c);
        // Screen coordinates become the combo's own, and a ComboLBox child is shrunk by 2 on each
        // side.
        OffsetRect(&c, -combo_rect.left, -combo_rect.top);
        if (class_is(child, L"ComboLBox")) InflateRect(&c, -2, -2);
        // Pixels painted in transparent_key are left out of the final TransparentBlt, so the child
        // stays as it painted itself.
        g.fill_rectangle(drawing::SolidBrush(argb_from_colorref(transparent_key)),
                         gp::RectF(static_cast<float>(c.left), static_cast<float>(c.top),
                                   static_cast<float>(c.right - c.left), static_cast<float>(c.bottom - c.top)));
        // The loop stops after the first child unless the CBS_SIMPLE bit is set, which is the case
        // for both the simple and the drop-list styles.
        if (!(style & CBS_SIMPLE)) break;
    }
    g.draw_rectangle(drawing::Pen(hovered || focused ? argb(accent, 200) : argb(black, 80), 1),
                     gp::RectF(0, 0, fw - 1, fh - 1));
    if (style & CBS_DROPDOWN) {
        const int bw = is_drop_list(style) ? list_button_width : edit_button_width;
        const int bh = h - 2 * button_inset;
        // With h = 24 and a drop list, bw = 17 and bh = 20; a combo 120 wide puts the button at x
        // = 101, 2 pixels from the right edge.
        const auto bx = static_cast<float>(w - bw - button_inset);
        const auto fbw = static_cast<float>(bw), fbh = static_cast<float>(bh);
        outline(g, round_rect(bx, 2, fbw - 1, fbh - 1, 4), hovered ? argb(accent, 200) : argb(black, 80));
        const drawing::Path face = round_rect(bx + 1, 3, fbw - 2, fbh - 2, 1);
        if (hovered) fill_vertical(g, face, bx + 1, 2, fbh, argb(white, 100), argb(accent, 150));
        else fill_vertical(g, face, bx + 1, 2, fbh, argb(accent, 30), argb(accent, 100));
        const drawing::Image& arrow = carried_picture(IDR_COMBO_ARROW);
        // Integer halves centre the arrow, so an odd leftover pixel falls to the right and below.
        g.draw_image(arrow, bx + static_cast<float>((bw - arrow.width()) / 2),
                     2 + static_cast<float>((bh - arrow.height()) / 2));
        if (is_drop_list(style)) {
            // Only a drop list draws its selected text; an editable combo shows its text in its
            // edit.
            const std::string text = selected_text(combo);
            if (!text.empty())
                g.draw_string(text, skin->text_font(text), gp::RectF(2, (fh - text_size) / 2, fw - 17, fh - 4),
                              drawing::StringFormat(),
                              drawing::SolidBrush(argb_from_colorref(text_colour(combo))));
        }
    }
    canvas.copy_to(nullptr);  // ends drawing
    WindowDc dc(combo, true);
    TransparentBlt(dc.get(), 0, 0, w, h, canvas.dc(), 0, 0, w, h, transparent_key);
}

void skin_combo_boxes(int window_index, HWND parent) {
    if (!skin_state().options.skin_controls) return;
    for (HWND c = FindWindowExW(parent, nullptr, WC_COMBOBOXW, nullptr); c;
         c = FindWindowExW(parent, c, WC_COMBOBOXW, nullptr)) {
        ComboSkin* made = register_control<ComboSkin>(window_index, c, combo_procedure);
        if (!made) continue;  // skinned in another family already
        ComboSkin& skin = *made;
        // Every combo gets the default face at 12 pixels, not its own font.
        skin.font = ControlFont{default_face, static_cast<int>(text_size), 0};
    }
}

}  // namespace control_skins
