#include "skin/controls/toolbars.h"

#include <commctrl.h>

#include "core/platform/subclass.h"
#include "drawing/solid_brush.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"

namespace control_skins {

namespace {

// A toolbar's skin, owned by its window: it ends with the window's WM_NCDESTROY. When the toolbar
// also becomes a container, the container's skin subclasses it above this one.
struct ToolbarSkin final : SubclassHandler {
    // The kind of the toolbar's subclass: a toolbar has at most one, found again by a second pass.
    static constexpr UINT_PTR subclass_kind = 0x4B6A;

    ToolbarSkin(HWND toolbar, COLORREF key) : key_colour(key), subclass(toolbar, *this, subclass_kind) {}
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    COLORREF key_colour;
    Subclass subclass;
};

ToolbarSkin* find_toolbar_skin(HWND toolbar) {
    Subclass* subclass = Subclass::find(toolbar, ToolbarSkin::subclass_kind);
    return subclass ? &static_cast<ToolbarSkin&>(subclass->handler()) : nullptr;
}

const ControlSkinOptions& options() { return skin_state().options; }

// Classes whose whole client area is drawn again on every paint; others only their update area.
bool paints_whole_client(HWND window) {
    for (const wchar_t* name : {MONTHCAL_CLASSW, WC_TABCONTROLW, TOOLBARCLASSNAMEW, STATUSCLASSNAMEW, WC_BUTTONW, TRACKBAR_CLASSW})
        if (class_is(window, name)) return true;
    return false;
}

// Paints the toolbar for its WM_PAINT: the control draws itself over the background behind `area`
// (client coordinates); what it leaves in its key colour shows the translucent face. False, with
// nothing painted, when there is no skinned background.
bool paint_toolbar(HWND window, const ToolbarSkin& toolbar, const RECT& area) {
    const RECT client = client_in_window(window);
    const RECT in_window{client.left + area.left, client.top + area.top, client.left + area.right, client.top + area.bottom};
    SnapshotScope drawn(window, in_window);
    Canvas face(window, in_window);
    if (!drawn.dc() || !face) return false;
    const int w = face.width(), h = face.height();
    face.graphics().fill_rectangle(drawing::SolidBrush(argb(white, options().list_alpha)),
                                   gp::RectF(0, 0, static_cast<float>(w), static_cast<float>(h)));
    face.copy_to(nullptr);  // ends drawing
    PaintScope paint(window);
    // The control draws in client coordinates: the snapshot's origin moves to the client origin.
    POINT old_origin;
    SetViewportOrgEx(drawn.dc(), -area.left, -area.top, &old_origin);
    Subclass::pass_on(window, WM_PAINT, reinterpret_cast<WPARAM>(drawn.dc()), 0);
    SetViewportOrgEx(drawn.dc(), old_origin.x, old_origin.y, nullptr);
    TransparentBlt(face.dc(), 0, 0, w, h, drawn.dc(), 0, 0, w, h, toolbar.key_colour);
    BitBlt(paint.dc(), area.left, area.top, w, h, face.dc(), 0, 0, SRCCOPY);
    return true;
}

LRESULT ToolbarSkin::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCDESTROY) {
        delete this;
        return Subclass::pass_on(window, message, wparam, lparam);
    }
    const ToolbarSkin& toolbar = *this;
    const bool translucent = options().list_alpha_set;
    switch (message) {
    case WM_PAINT: {
        if (!options().skin_controls) break;
        const bool whole = paints_whole_client(window);
        RECT area = client_area(window);
        if (!whole) GetUpdateRect(window, &area, FALSE);
        if (!paint_toolbar(window, toolbar, area)) break;
        if (!whole) invalidate_children(window);
        return 0;
    }
    case WM_ERASEBKGND:
        if (translucent) return 1;
        break;
    case WM_MOVE:
        if (translucent) InvalidateRect(window, nullptr, TRUE);
        break;
    default: break;
    }
    return Subclass::pass_on(window, message, wparam, lparam);
}

}  // namespace

HWND skin_toolbar(int window_index, HWND toolbar, const ToolbarOptions& options) {
    const COLORREF key_colour = options.background_colour.value_or(GetSysColor(COLOR_BTNFACE));
    // Subclassed once: a second pass records the toolbar again and takes the new key colour.
    ToolbarSkin* skin = find_toolbar_skin(toolbar);
    if (skin) skin->key_colour = key_colour;
    else skin = new ToolbarSkin(toolbar, key_colour);
    const WNDPROC previous = skin->subclass.previous_procedure();
    const int index = add_to_family(window_index, SkinnedControl{toolbar, previous}, Family::toolbar);
    set_int_property(toolbar, skin_property::toolbar_index, index);
    set_int_property(toolbar, skin_property::toolbar_owner_index, window_index);
    set_int_property(toolbar, skin_property::toolbar_procedure, reinterpret_cast<intptr_t>(previous));
    // A toolbar that holds controls hands them its background as a container does.
    HWND first_child = GetWindow(toolbar, GW_CHILD);
    if (first_child && skin_state().skin_container) {
        ContainerOptions container;
        container.skin_background = false;
        container.tint_colour = options.tint_colour;
        container.tint_alpha = options.tint_alpha;
        container.framed = false;
        skin_state().skin_container(toolbar, container);
    }
    return first_child;
}

void skin_toolbars(int window_index, HWND parent, std::optional<COLORREF> key_colour) {
    if (!options().skin_controls) return;
    ToolbarOptions toolbar_options;
    toolbar_options.background_colour = key_colour;
    toolbar_options.tint_colour = 0;
    toolbar_options.tint_alpha = 0;
    for_each_child(parent, TOOLBARCLASSNAMEW, [&](HWND toolbar) { skin_toolbar(window_index, toolbar, toolbar_options); });
}

}  // namespace control_skins
