/*
 * Builds the background copies that let skinned controls look see-through. find_background_source
 * walks from a control up through its parents to the first provider, skinned window or container
 * with a provider. background_snapshot then copies the matching rectangle of that source's DC into
 * a new ARGB memory DC and lays the nearest container's tint over it when a tint routine is set. A
 * static registry owns each snapshot's BufferDc until release_snapshot erases it. SnapshotScope
 * pairs the two calls and is used by paint_background_into and edit_brush. The remaining helpers
 * invalidate windows so they repaint over a new background.
 */
#include "skin/window/background_snapshot.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "drawing/buffer_dc.h"
#include "drawing/clip_children.h"
#include "drawing/colour.h"
#include "drawing/graphics.h"
#include "drawing/solid_brush.h"
#include "skin/window/skin_state.h"
#include "skin/window/window_skin.h"

namespace {

// The registry is built on first use. Its entries own the buffer DCs, and the HDC handed to
// callers is the key release_snapshot searches by.
std::vector<std::unique_ptr<BufferDc>>& snapshot_registry() {
    static std::vector<std::unique_ptr<BufferDc>> registry;
    return registry;
}

// Where `control`'s window rectangle lies in `source`'s window coordinates.
POINT offset_in(HWND control, HWND source) {
    RECT c, s;
    GetWindowRect(control, &c);
    GetWindowRect(source, &s);
    // A control at screen (120, 80) inside a source window at (100, 50) gives (20, 30).
    return {c.left - s.left, c.top - s.top};
}

constexpr COLORREF white = 0xFFFFFF;

// A window is a provider only when its integer property equals exactly 1.
bool is_provider(HWND window) { return int_property(window, skin_property::background_provider) == 1; }

// Whether `window` is a container of some skinned window. The few records are searched rather than
// the window's properties read: every property read is a round trip to the window server under Wine,
// and this runs for each ancestor on every paint of a control.
bool is_container(HWND window) {
    return std::any_of(window_skin_table().begin(), window_skin_table().end(), [window](const auto& r) {
        return std::any_of(r->controls.containers.begin(), r->controls.containers.end(),
                           [window](const SkinnedControl& c) { return c.window == window; });
    });
}

// Where the background behind a control comes from: a DC in some window's coordinates, and the
// container whose tint lies over it.
struct BackgroundSource {
    // Null when no source was found; background_snapshot then returns null.
    HDC dc = nullptr;
    HWND window = nullptr;
    // The nearest container met on the walk. It is kept even when the walk goes further up to find
    // the DC.
    HWND tinting_container = nullptr;
};

BackgroundSource find_background_source(HWND control) {
    BackgroundSource source;
    // The walk starts at the control itself. The control is never taken as its own provider, but
    // it can be a skinned window or a container. At each level the provider test comes first, and
    // the first match ends the walk.
    for (HWND at = control; at; at = GetParent(at)) {
        if (at != control && is_provider(at)) {
            source.dc = reinterpret_cast<HDC>(GetPropW(at, skin_property::provider_dc));
            source.window = at;
            break;
        }
        if (const WindowSkin* r = find_window_skin(at)) {
            // A skinned window without a back buffer still ends the walk, but with a null DC.
            source.dc = r->frame.back_buffer ? r->frame.back_buffer.dc() : nullptr;
            source.window = r->window;
            break;
        }
        if (is_container(at)) {
            // Only the first container on the way up tints the snapshot.
            if (!source.tinting_container) source.tinting_container = at;
            // A container without a provider property lets the walk continue to its parent.
            if (auto* provider = reinterpret_cast<HWND>(GetPropW(at, skin_property::container_provider))) {
                source.dc = reinterpret_cast<HDC>(GetPropW(provider, skin_property::provider_dc));
                source.window = provider;
                break;
            }
        }
    }
    return source;
}

}  // namespace

HWND find_provider_ancestor(HWND window) {
    // The walk starts at the parent, so the window itself never counts. A null window gives null.
    for (HWND at = window ? GetParent(window) : nullptr; at; at = GetParent(at))
        if (is_provider(at)) return at;
    return nullptr;
}

HDC background_snapshot(HWND control, const RECT& rect) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const BackgroundSource source = find_background_source(control);
    // Nothing is registered on this path, so a null result needs no release.
    if (!source.dc || width <= 0 || height <= 0) return nullptr;

    auto snapshot = std::make_unique<BufferDc>();
    snapshot->create();
    snapshot->select(make_argb_bitmap(width, height));
    // When the control is itself the source window, its window coordinates are already the
    // source's.
    const POINT offset = source.window == control ? POINT{0, 0} : offset_in(control, source.window);
    // With rect at (2, 3) and offset (20, 30), the copy reads the source from (22, 33).
    BitBlt(snapshot->dc(), 0, 0, width, height, source.dc, offset.x + rect.left, offset.y + rect.top, SRCCOPY);
    if (source.tinting_container && skin_state().tint_container) {
        // The tint routine gets the rectangle in the tinting container's window coordinates.
        const POINT at = source.tinting_container == control ? POINT{0, 0} : offset_in(control, source.tinting_container);
        RECT in_container = rect;
        OffsetRect(&in_container, at.x, at.y);
        skin_state().tint_container(source.tinting_container, snapshot->dc(), in_container);
    }
    // The DC is read before the move, because snapshot is null afterwards.
    HDC dc = snapshot->dc();
    snapshot_registry().push_back(std::move(snapshot));
    return dc;
}

bool paint_background_into(HWND control, HDC target, const RECT& rect) {
    // The snapshot lives until this function returns, after the copy into target.
    SnapshotScope snapshot(control, rect);
    if (!snapshot.dc()) return false;
    return BitBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, snapshot.dc(), 0, 0,
                  SRCCOPY) != FALSE;
}

bool release_snapshot(HDC snapshot) {
    auto& registry = snapshot_registry();
    auto it = std::find_if(registry.begin(), registry.end(), [snapshot](const auto& s) { return s->dc() == snapshot; });
    // A null DC, or one not in the registry, reports false. Erasing the entry destroys its
    // BufferDc.
    if (!snapshot || it == registry.end()) return false;
    registry.erase(it);
    return true;
}

int snapshot_count() { return static_cast<int>(snapshot_registry().size()); }

void invalidate_children(HWND window) {
    // Hidden children are skipped.
    for (HWND child : drawing::direct_children(window))
        if (IsWindowVisible(child)) InvalidateRect(child, nullptr, TRUE);
}

void redraw_expanding_tree(const NMHDR* note) {
    if (!note) return;
    for (UINT code : {TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW})
        if (note->code == code) InvalidateRect(note->hwndFrom, nullptr, TRUE);
}

RECT client_in_window(HWND control) {
    RECT window, client;
    GetWindowRect(control, &window);
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    // With the window's left edge at screen x 100 and the client origin at 103, the client
    // rectangle moves 3 pixels right.
    OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    return client;
}

UniqueBitmap edit_brush(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    // The snapshot covers just the client area, so its pixel (0, 0) is the client origin.
    SnapshotScope snapshot(control, client_in_window(control));
    if (!snapshot.dc()) return {};
    const int alpha = skin_state().options.list_alpha;
    // A list_alpha of 0 or less leaves the snapshot without the white veil.
    if (alpha > 0) {
        drawing::Graphics on_snapshot(snapshot.dc());
        on_snapshot.fill_rectangle(drawing::SolidBrush(drawing::argb_from_colorref(white, alpha)),
                                   gp::RectF(0, 0, static_cast<float>(client.right), static_cast<float>(client.bottom)));
    }
    // A separate bitmap is needed because the snapshot is released when this function returns,
    // while the returned bitmap lives on.
    UniqueBitmap copy = make_argb_bitmap(client.right, client.bottom);
    UniqueMemoryDc target(CreateCompatibleDC(nullptr));
    {
        // The inner block ends the selection before the bitmap is returned.
        SelectScope select(target.get(), copy.get());
        BitBlt(target.get(), 0, 0, client.right, client.bottom, snapshot.dc(), 0, 0, SRCCOPY);
    }
    return copy;
}
