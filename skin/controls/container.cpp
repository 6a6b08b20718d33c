/*
 * Paints controls that hold others with the skinned background, an optional tint and frame, or a
 * group box's outline and title, and skins their children by running the control pass over them.
 * paint_container builds one Canvas per paint. It keys the faces of visible skinned push buttons
 * by the background under them, then takes the container's own face from a cache keyed by a
 * fingerprint or draws it. Finally it paints those buttons into the same picture and copies
 * everything to the screen in one BitBlt. container_procedure sends paint, erase, show, resize and
 * owner-draw messages there and answers the rest as the skinned window would.
 */
#include "skin/controls/container.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "drawing/clip_children.h"
#include "drawing/painted_text.h"
#include "drawing/solid_brush.h"
#include "skin/controls/buttons.h"
#include "skin/controls/control_pass.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"
#include "skin/window/child_answers.h"

namespace control_skins {

namespace {

constexpr int opaque_tint = 255;
constexpr int group_box_top = 5;
// A Button whose style has this bit set is skinned as a group box.
constexpr LONG_PTR group_box_bit = 0x4;
constexpr LONG_PTR centre_bits = BS_CENTER, left_bit = BS_LEFT;
constexpr int title_margin = 10;
constexpr int docked_margin = 2;  // a docked child keeps this far from the container's sides

void paint_group_box(ContainerSkin& skin, drawing::Graphics& g, int w, int h) {
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The frame starts group_box_top pixels down so the title can sit across its top line.
    outline(g, round_rect(0, group_box_top, fw - 1, fh - 6, 5), argb(black, 40));
    outline(g, round_rect(1, group_box_top + 1, fw - 3, fh - 8, 3), argb(white, 90));
    const std::string title = utf8_window_text(skin.window);
    if (title.empty()) return;
    const drawing::TextFont font{skin.font.face, static_cast<float>(skin.font.size), skin.font.style};
    const int m = drawing::measure_text(title, font);
    const LONG_PTR style = GetWindowLongPtrW(skin.window, GWL_STYLE);
    // BS_CENTER holds both the left and right bits, so centring needs both. With w = 200 and a
    // title 60 wide, x is 70 when centred, 10 when left-aligned and 130 otherwise.
    const int x = (style & centre_bits) == centre_bits ? (w - m) / 2 : (style & left_bit) ? title_margin : w - m - title_margin;
    const RECT title_area{x, 1, x + m, 1 + skin.font.size + 3};
    {
        drawing::GraphicsDc gdi(g);
        paint_background_into(skin.window, gdi.get(), title_area);
    }
    g.draw_string(title, skin.text_font(title),
                  gp::RectF(static_cast<float>(x), 1, static_cast<float>(m), static_cast<float>(skin.font.size + 3)),
                  drawing::StringFormat(0, gp::StringAlignmentCenter),
                  drawing::SolidBrush(argb_from_colorref(text_colour(skin.window))));
}

// Where a child lies in the container's client area.
RECT child_area(HWND container, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    // The rectangle's two corners are mapped from screen to container client coordinates.
    MapWindowPoints(nullptr, container, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Everything a container's finished face depends on: the background under it, its frame, and a
// group box's title in its font, place and colour.
std::uint64_t container_face_key(const ContainerSkin& skin, const Canvas& canvas) {
    drawing::Fingerprint key;
    // In paint_container this runs before any face is drawn, so the key takes the canvas pixels as
    // they are at that point.
    key.add_pixels(drawing::dib_pixels(canvas.dc()), RECT{0, 0, canvas.width(), canvas.height()});
    key.add_value(canvas.width()).add_value(canvas.height()).add_value(skin.group_box).add_value(skin.framed);
    // Only a group box draws text, so only a group box adds its title, style, font and colour to
    // the key.
    if (skin.group_box) {
        key.add(utf8_window_text(skin.window)).add_value(GetWindowLongPtrW(skin.window, GWL_STYLE));
        key.add(skin.font.face).add_value(skin.font.size).add_value(skin.font.style);
        key.add_value(text_colour(skin.window));
    }
    return key.value();
}

LRESULT CALLBACK container_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    ContainerSkin* skin = find_skin<ContainerSkin>(window);
    WindowSkin* r = owner_record(window);
    if (!skin || !r) return call_previous(window, message, wparam, lparam);
    switch (message) {
    case WM_MOVE:
        // A move repaints only a container that paints the background and whose tint alpha is not
        // the opaque default.
        if (skin->skin_background && skin->tint_alpha != opaque_tint) InvalidateRect(window, nullptr, FALSE);
        break;
    case WM_SIZE:
        // This marks the next paint as full, and a full paint skips invalidating transparent
        // children afterwards.
        skin->needs_full_paint = true;
        for (const DockedChild& docked : skin->docked_children)
            MoveWindow(docked.window, docked_margin, docked.top, LOWORD(lparam) - 2 * docked_margin,
                       HIWORD(lparam) - docked.top, TRUE);
        break;
    case WM_PAINT:
        // Without a skinned background the control paints itself through its previous procedure.
        if (!skin->skin_background) break;
        {
            PaintScope paint(window);
            paint_container(window, paint.dc());
        }
        return DefWindowProcW(window, message, wparam, lparam);
    case WM_ERASEBKGND:
        if (!skin->skin_background) break;
        SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return 1;
    case WM_SHOWWINDOW:
        if (wparam && skin->skin_background) {
            // The previous procedure handles the show first, then the face is painted over it at
            // once.
            call_previous(window, message, wparam, lparam);
            paint_container(window);
            return DefWindowProcW(window, message, wparam, lparam);
        }
        break;
    case WM_NOTIFY: redraw_expanding_tree(reinterpret_cast<const NMHDR*>(lparam)); break;
    case WM_DRAWITEM:
        // A skinned button is painted here; its window need not paint it a second time.
        if (lparam && draw_owner_button(*r, *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)))
            return TRUE;
        break;
    default:
        // Any other message that the window would answer for a child is answered here in the same
        // way.
        if (const auto answer = answer_child_message(*r, message, wparam, lparam)) return *answer;
        break;
    }
    return call_previous(window, message, wparam, lparam);
}

}  // namespace

void tint_container(HWND container, HDC snapshot, const RECT& area) {
    const ContainerSkin* skin = find_skin<ContainerSkin>(container);
    // There is no tint without a container-family skin, or when the tint colour is 0.
    if (!skin || skin->family != Family::container || skin->tint_colour == 0) return;
    drawing::Graphics g(snapshot);
    // The tint's shape is the container's, wherever in it the snapshot lies: a snapshot of a part
    // (a group box's title, a child) continues the tint seamlessly instead of shaping it anew.
    const RECT whole = window_area(container);
    // Example: for a snapshot at area (40, 10), the shape is drawn from (-40, -10) at the
    // container's full size, so only the part under the snapshot lands in it.
    const auto x = static_cast<float>(-area.left), y = static_cast<float>(-area.top);
    const auto w = static_cast<float>(whole.right), h = static_cast<float>(whole.bottom);
    drawing::Path shape;
    if (skin->group_box) shape = round_rect(x, y + group_box_top, w, h - 6, 5);
    else shape.add_rectangle(x, y, w, h);
    g.fill_path(drawing::SolidBrush(argb(skin->tint_colour, skin->tint_alpha)), shape);
}

void set_container_tint_alpha(HWND container, int alpha) {
    ContainerSkin* skin = find_skin<ContainerSkin>(container);
    if (!skin || skin->family != Family::container || skin->tint_colour == 0) return;
    skin->tint_alpha = alpha;
    InvalidateRect(container, nullptr, FALSE);
}

bool dock_in_container(HWND container, HWND child, int top) {
    ContainerSkin* skin = find_skin<ContainerSkin>(container);
    if (!skin || skin->family != Family::container || !child) return false;
    // Docked children are kept in the order they were added, and all of them are resized on each
    // WM_SIZE.
    skin->docked_children.push_back(DockedChild{child, top});
    return true;
}

void paint_container(HWND container, HDC target) {
    ContainerSkin* skin = find_skin<ContainerSkin>(container);
    if (!skin) return;
    const RECT area = client_area(container);
    Canvas canvas(container, area);
    if (!canvas) return;
    // Its push buttons go into the same picture, and the whole reaches the screen in one copy: a page
    // of buttons each painting itself costs a paint cycle apiece, a few window-server round trips each
    // under Wine. Their faces are looked up by the background under them in the snapshot, the very
    // pixels of their own snapshots, unless a group box's rounded tint lies over them.
    const std::vector<HWND> children = drawing::direct_children(container);
    // A group box never composes its buttons, so they keep painting themselves.
    auto composes = [&](HWND child) { return !skin->group_box && painted_by_container(child); };
    struct Composed {
        HWND button;
        RECT area;
        std::uint64_t key;
    };
    std::vector<Composed> composed;
    for (HWND child : children)
        if (composes(child)) {
            const RECT r = child_area(container, child);
            // Keys are taken before the container's face is drawn, while the canvas under each
            // button still holds the background its own snapshot would.
            composed.push_back({child, r, composed_face_key(child, canvas.dc(), r)});
        }
    const std::uint64_t key = container_face_key(*skin, canvas);
    // On a cache hit the stored face is copied in; on a miss the face is drawn, drawing is ended
    // and the result is remembered under the key.
    if (!skin->faces.draw(key, canvas.dc(), 0, 0)) {
        drawing::Graphics& g = canvas.graphics();
        const auto fw = static_cast<float>(canvas.width()), fh = static_cast<float>(canvas.height());
        if (skin->group_box) {
            paint_group_box(*skin, g, canvas.width(), canvas.height());
        } else if (skin->framed) {
            outline(g, round_rect(0, 0, fw - 1, fh - 1, 5), argb(black, 40));
            outline(g, round_rect(1, 1, fw - 3, fh - 3, 3), argb(white, 100));
        }
        canvas.copy_to(nullptr);
        skin->faces.remember(key, canvas.dc(), RECT{0, 0, canvas.width(), canvas.height()});
    }
    // Each button is painted over the face at its client position, using the face it keeps under
    // its key when it has one.
    for (const Composed& c : composed) paint_push_button_at(c.button, canvas.dc(), c.area.left, c.area.top, c.key);
    // This is read before the flag is cleared below.
    const bool quick = !skin->needs_full_paint;
    {
        std::optional<WindowDc> own;
        if (!composed.empty()) {
            // With composed buttons, the given target is set aside for a DC that reaches over the
            // children, because the picture already holds the buttons' pixels.
            own.emplace(container, DcFlags{DCX_CACHE | DCX_CLIPSIBLINGS});  // over its children too
            target = own->get();
        } else if (!target) {
            own.emplace(container);
            target = own->get();
        }
        drawing::clip_children(container, target, children, composes);
        BitBlt(target, 0, 0, canvas.width(), canvas.height(), canvas.dc(), 0, 0, SRCCOPY);
    }
    // The composed buttons are validated, so their own paint does not run again over the copy.
    for (const Composed& c : composed) RedrawWindow(c.button, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME);
    skin->needs_full_paint = false;
    // After a quick paint, transparent children are invalidated so they repaint over the new face;
    // after a full paint they are not.
    if (quick)
        for (HWND child : children)
            if (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) InvalidateRect(child, nullptr, FALSE);
}

void skin_container(HWND container, const ContainerOptions& options) {
    const int window_index = find_skinned_ancestor(container);
    // A skinned ancestor window is required, and a container already recorded for that window is
    // left as it is.
    if (!window_index || find_container(window_index, container)) return;
    const bool group_box = class_is(container, L"Button") && (GetWindowLongPtrW(container, GWL_STYLE) & group_box_bit);
    ContainerSkin* made = register_control<ContainerSkin>(window_index, container, container_procedure);
    if (!made) return;  // skinned in another family already
    ContainerSkin& skin = *made;
    // Unset options mean no tint, the opaque alpha, no frame and a skinned background.
    skin.tint_colour = options.tint_colour.value_or(0);
    skin.tint_alpha = options.tint_alpha.value_or(opaque_tint);
    skin.framed = options.framed.value_or(false);
    skin.skin_background = options.skin_background.value_or(true);
    skin.group_box = group_box;
    skin.needs_full_paint = true;
    // Only a group box takes the control's own font, which it uses for its title.
    if (group_box) skin.font = query_font(container);
    // The control pass runs over the container's own children and records them under the same
    // window index.
    run_control_pass(window_index, container);
    set_int_property(container, skin_property::container_provider,
                     reinterpret_cast<intptr_t>(find_provider_ancestor(container)));
}

}  // namespace control_skins
