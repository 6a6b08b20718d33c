#pragma once
// Skinned controls look transparent by painting over a copy of the skinned background behind them:
// a snapshot of their skinned window's back buffer. Snapshots are kept in a registry from
// background_snapshot until release_snapshot.
#include <windows.h>

#include "core/platform/gdi_owners.h"

// A memory DC holding the background behind `rect` (in the control's window coordinates), or null
// when the control has no skinned ancestor with a rendered back buffer. The background comes from
// the nearest provider ("Wxk_Zpf") or skinned window above the control, under the tint of the
// container it stands in. Hand it to release_snapshot.
HDC background_snapshot(HWND control, const RECT& rect);
// The same background drawn into a DC of the caller's at `rect`'s place; false when there is none.
bool paint_background_into(HWND control, HDC target, const RECT& rect);
// The nearest provider ancestor of `window` (a window marked "Wxk_Zpf"), or null.
HWND find_provider_ancestor(HWND window);
// Deletes a snapshot made by background_snapshot; false for a DC that is not (or no longer) one.
bool release_snapshot(HDC snapshot);
// Snapshots alive now.
int snapshot_count();

// The snapshot for the length of a scope.
class SnapshotScope {
public:
    SnapshotScope(HWND control, const RECT& rect) : dc_(background_snapshot(control, rect)) {}
    ~SnapshotScope() {
        if (dc_) release_snapshot(dc_);
    }
    SnapshotScope(const SnapshotScope&) = delete;
    SnapshotScope& operator=(const SnapshotScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
};

// For a tree view's notification that an item expands or has expanded (ANSI or Unicode): the lines
// below it move, over a background they do not carry along, so the whole tree is drawn again.
void redraw_expanding_tree(const NMHDR* note);

// The control's client rectangle in its window coordinates.
RECT client_in_window(HWND control);

// Invalidates (with erase) every visible direct child, so that each repaints over a new background.
void invalidate_children(HWND window);

// The background of an edit box or label: its client area's snapshot under white of alpha
// `list_alpha`, as a bitmap of its own; none when there is no skinned background behind it.
UniqueBitmap edit_brush(HWND control);
