#pragma once
// Toolbar skin (for dialogs): the toolbar draws itself over the skinned background, and what it
// paints in its key colour shows a translucent white face instead. A toolbar with child controls
// also becomes a container, so that its children are skinned too.
#include <windows.h>

#include <optional>

#include "skin/window/skin_state.h"

namespace control_skins {

// Skins every toolbar among the parent's direct children. The key colour is the system's button
// face unless one is given.
void skin_toolbars(int window_index, HWND parent, std::optional<COLORREF> key_colour = {});
// Skins one toolbar of window W; its first child when it has one (the toolbar is then a container
// too, tinted as the options say), else null.
HWND skin_toolbar(int window_index, HWND toolbar, const ToolbarOptions& options);

}  // namespace control_skins
