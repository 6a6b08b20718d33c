#include "skin/controls/list_controls.h"

#include <commctrl.h>

#include "drawing/buffer_dc.h"
#include "drawing/solid_brush.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"

namespace control_skins {

namespace {

// Style bit that leaves a drop list (owner-drawn) or a list view out of the family.
constexpr LONG_PTR skipped_style_bit = 0x10;
constexpr LONG_PTR owner_drawn_bits = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;
constexpr wchar_t drop_list_class[] = L"ComboLBox";

const ControlSkinOptions& options() { return skin_state().options; }

bool is_list_box(HWND list) { return class_is(list, WC_LISTBOXW) || class_is(list, drop_list_class); }
bool is_tree_view(HWND list) { return class_is(list, WC_TREEVIEWW); }

// Owner-drawn list boxes paint their items themselves, onto the system's face.
bool owner_drawn(HWND list) { return is_list_box(list) && (GetWindowLongPtrW(list, GWL_STYLE) & owner_drawn_bits); }

bool is_arrow_key(WPARAM key) { return key >= VK_LEFT && key <= VK_DOWN; }

// The items, drawn by the control, over the skinned background behind its client area: through a
// translucent white face, or, for a tree view (whose background colour is none), over the background
// itself. The control paints its own background wherever it draws (behind each line of a list box,
// all over a tree view); it is made to paint it in the key colour, which is left out as the layer
// is laid onto the face: keyed on the window colour instead, white item pixels (the text of a
// selected line, parts of an icon) would go with it. False when there is no skinned background.
bool paint_list_face(HWND list) {
    const RECT client = client_in_window(list);
    Canvas face(list, client);
    if (!face) return false;
    const int w = face.width(), h = face.height();
    const bool tree = is_tree_view(list);
    if (!tree)
        face.graphics().fill_rectangle(drawing::SolidBrush(argb(white, options().list_alpha)),
                                       gp::RectF(0, 0, static_cast<float>(w), static_cast<float>(h)));
    face.copy_to(nullptr);  // ends drawing
    BufferDc items;
    items.create();
    items.select(make_argb_bitmap(w, h));
    {
        UniqueBrush fill(CreateSolidBrush(transparent_key));
        const RECT all{0, 0, w, h};
        FillRect(items.dc(), &all, fill.get());
    }
    SetBkColor(items.dc(), transparent_key);
    // Before the paint begins: the tree's colour changes ask for a paint, which BeginPaint then takes.
    const LRESULT tree_colour = tree ? SendMessageW(list, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(transparent_key)) : 0;
    call_previous(list, WM_PAINT, reinterpret_cast<WPARAM>(items.dc()), 0);
    if (tree) SendMessageW(list, TVM_SETBKCOLOR, 0, tree_colour);
    {
        PaintScope paint(list);
        TransparentBlt(face.dc(), 0, 0, w, h, items.dc(), 0, 0, w, h, transparent_key);
        BitBlt(paint.dc(), 0, 0, w, h, face.dc(), 0, 0, SRCCOPY);
    }
    // Children (a list view's header) were painted over: they draw themselves again.
    invalidate_children(list);
    return true;
}

LRESULT CALLBACK list_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    ListSkin* skin = find_skin<ListSkin>(window);
    WindowSkin* r = owner_record(window);
    if (!skin || !r) return call_previous(window, message, wparam, lparam);
    const bool translucent = options().list_alpha_set;
    switch (message) {
    case WM_MOVE:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL: {
        // The lines the control scrolled carry the face of their old place: draw it all again.
        const LRESULT result = call_previous(window, message, wparam, lparam);
        if (translucent) InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        skin->focused = message == WM_SETFOCUS;
        paint_list_frame(window, skin->hovered);
        break;
    case WM_PAINT:
        if (translucent && !owner_drawn(window) && paint_list_face(window)) return 0;
        break;
    case WM_ERASEBKGND:
        if (translucent && !owner_drawn(window)) return 1;
        break;
    case WM_NCPAINT:
        if (class_is(window, drop_list_class)) {
            // The drop list keeps the system's border under the skin's frame line.
            const LRESULT result = call_previous(window, message, wparam, lparam);
            paint_list_frame(window, skin->hovered);
            return result;
        }
        paint_list_frame(window, skin->hovered);
        draw_scroll_bars(window);
        return 0;
    case WM_KEYDOWN:
        if (is_arrow_key(wparam)) {
            skin->arrow_key_held = true;
            const LRESULT result = call_previous(window, message, wparam, lparam);
            // The control has moved its selection and scrolled by now; the face follows once the
            // key-down is done.
            if (translucent) PostMessageW(window, list_redraw_message, 0, 0);
            return result;
        }
        break;
    case WM_KEYUP:
        if (is_arrow_key(wparam)) skin->arrow_key_held = false;
        break;
    case list_redraw_message:
        if (skin->arrow_key_held && translucent) InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        if (note_hover(window, *r, *skin, hover_list)) {
            skin->hovered = true;
            paint_list_frame(window, true);
        }
        break;
    case WM_MOUSELEAVE:
        r->control_hover.shown = 0;
        skin->hovered = false;
        paint_list_frame(window, false);
        break;
    default: break;
    }
    return call_previous(window, message, wparam, lparam);
}

void register_list(int window_index, HWND list) { register_control<ListSkin>(window_index, list, list_procedure); }

bool has_skipped_bit(HWND control) { return (GetWindowLongPtrW(control, GWL_STYLE) & skipped_style_bit) != 0; }

}  // namespace

void paint_list_frame(HWND list, bool hovered) {
    const ListSkin* skin = find_skin<ListSkin>(list);
    if (!skin) return;
    Canvas canvas(list, window_area(list));
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    const RECT client = client_in_window(list);
    const int w = canvas.width(), h = canvas.height();
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    g.set_clip(gp::RectF(static_cast<float>(client.left), static_cast<float>(client.top),
                         static_cast<float>(client.right - client.left), static_cast<float>(client.bottom - client.top)),
               gp::CombineModeExclude);
    // A drop list lies over whatever is below the combo box, not over its window's background.
    const bool drop_list = class_is(list, drop_list_class);
    g.fill_rectangle(drawing::SolidBrush(drop_list ? argb_from_colorref(transparent_key) : argb(white, options().list_alpha)),
                     gp::RectF(0, 0, fw, fh));
    const COLORREF accent = options().accent_colour;
    if (hovered) g.draw_rectangle(drawing::Pen(argb(accent, 200), 2), gp::RectF(1, 1, fw - 2, fh - 2));
    else if (skin->focused) g.draw_rectangle(drawing::Pen(argb(accent, 200), 1), gp::RectF(0, 0, fw - 1, fh - 1));
    else g.draw_rectangle(drawing::Pen(argb(black, 90), 1), gp::RectF(0, 0, fw - 1, fh - 1));
    canvas.copy_to(nullptr);

    WindowDc dc(list, true);
    ExcludeClipRect(dc.get(), client.left, client.top, client.right, client.bottom);
    RECT bars[2];
    for (int i = 0, count = scroll_bar_areas(list, bars); i < count; ++i)
        ExcludeClipRect(dc.get(), bars[i].left, bars[i].top, bars[i].right, bars[i].bottom);
    TransparentBlt(dc.get(), 0, 0, w, h, canvas.dc(), 0, 0, w, h, transparent_key);
}

void skin_list_controls(int window_index, HWND parent) {
    if (!options().skin_controls) return;
    const bool translucent = options().list_alpha_set;
    for_each_child(parent, WC_LISTBOXW, [&](HWND list) { register_list(window_index, list); });
    // A combo box's drop list is no child of the parent: the combo box names it.
    for_each_child(parent, WC_COMBOBOXW, [&](HWND combo) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) && info.hwndList &&
            !has_skipped_bit(info.hwndList))
            register_list(window_index, info.hwndList);
    });
    for_each_child(parent, WC_LISTVIEWW, [&](HWND list) {
        if (has_skipped_bit(list)) return;
        // The items' text is drawn straight onto the face.
        if (translucent) SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE));
        register_list(window_index, list);
    });
    for_each_child(parent, WC_TREEVIEWW, [&](HWND tree) {
        if (translucent) SendMessageW(tree, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE));
        register_list(window_index, tree);
    });
    for_each_child(parent, WC_IPADDRESSW, [&](HWND picker) { register_list(window_index, picker); });
    for_each_child(parent, DATETIMEPICK_CLASSW, [&](HWND picker) { register_list(window_index, picker); });
}

}  // namespace control_skins
