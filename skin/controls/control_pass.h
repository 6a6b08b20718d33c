#pragma once
// The control pass: the fixed sequence of family steps that finds a parent's direct children by
// class and style, records each in its family and subclasses it with its family's procedure.
#include <windows.h>

namespace control_skins {

// Dialogs run skin_statics and skin_toolbars (statics.h, toolbars.h) after it.
void run_control_pass(int window_index, HWND parent);

// Hands the window skin its hooks (the control pass, owner-drawn buttons, containers and their
// tint). Once at program start, after skin_start.
void install_control_skins();

}  // namespace control_skins
