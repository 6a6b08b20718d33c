#pragma once
// One running copy per user session: a second start hands over to the first.

// True when another copy of the program runs in this session: its main window has been brought to
// the front (restored when minimised) and this process should end. False: this is the only copy,
// and it stays marked as running until the process ends. Makes no window, registers nothing and
// touches no file.
bool hand_over_to_running_copy();
