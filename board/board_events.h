#pragma once
// What the layers above the board follow of it without polling: an effect started or ended, another
// page came to the front, the slots were read again from the store, an effect's choices or its
// unplayable mark changed, the volume or the playback settings changed. On the main window's thread.
#include <functional>

// Runs `listener` after every such change, from now on. A listener is added once per process.
void on_board_changed(std::function<void()> listener);
// The board has changed: runs the listeners.
void notify_board_changed();
