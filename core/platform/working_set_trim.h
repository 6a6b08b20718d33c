#pragma once
// Gives the program's working set back to the system while it waits in the background: once each
// time the program loses the activation to another application.

// Tells the trim that the program was activated (true) or deactivated (false), as WM_ACTIVATEAPP says
// to each of its top-level windows. The first deactivation after an activation (or after the start)
// trims; the same deactivation reported by further windows does not trim again.
void note_program_activation(bool active);

// For tests and benches: what a trim does (by default, empty the own working set). Null restores it.
void set_working_set_trimmer(void (*trimmer)());
