#pragma once
// Container skin: a control that holds others (the effect tab control, a group box, a panel) shows
// the skinned background, optionally tinted and framed, instead of its own face, and answers its
// children's drawing messages as a skinned window does, so that they are skinned too.
#include <windows.h>

#include "skin/window/skin_state.h"

namespace control_skins {

void skin_container(HWND container, const ContainerOptions& options = {});
// Paints the container's face into `target` (its own DC when null); a full paint also clears the
// needs-full-paint flag.
void paint_container(HWND container, HDC target = nullptr);
// Lays a container's tint over a snapshot of the background behind it; `area` is where the snapshot
// lies in the container's window coordinates.
void tint_container(HWND container, HDC snapshot, const RECT& area);
// Sets the alpha of a container's tint and repaints it; nothing when it has no tint colour.
void set_container_tint_alpha(HWND container, int alpha);
// Keeps `child` stretched across the container below `top`, from the container's next WM_SIZE on;
// false when the container is not skinned.
bool dock_in_container(HWND container, HWND child, int top);

}  // namespace control_skins
