/*
 * Hooks hotkey handling into the main window. WM_HOTKEY does not dispatch directly: it raises the
 * feedback event of the hotkey label, and that event's handler dispatches. Only identifiers this
 * run handed out get through.
 */
#include "hotkeys/connect_hotkeys.h"

#include "board/board_names.h"
#include "board/main_window.h"
#include "hotkeys/command_hotkeys.h"
#include "hotkeys/dispatch_hotkey.h"
#include "hotkeys/hotkey_facility.h"
#include "hotkeys/reload_slots.h"

void connect_hotkeys(MainWindow& window) {
    connect_command_hotkeys(window);
    window.on_click(control::enable_hotkeys_button, [] { reload_slots(); });
    window.on_click(control::disable_hotkeys_button, [] { release_hotkeys(); });
    window.on_feedback(control::hotkey_feedback_label, [](int identifier) { dispatch_hotkey(identifier); });
    window.on_message(WM_HOTKEY, [&window](WPARAM wparam, LPARAM, LRESULT* result) {
        int identifier = static_cast<int>(wparam);
        // Identifiers outside this run's range are dropped, yet the message still counts as
        // handled.
        if (hotkey_identifier_given_out(identifier)) window.raise_feedback(control::hotkey_feedback_label, identifier);
        *result = 0;
        return true;
    });
    window.on_message(WM_DESTROY, [](WPARAM, LPARAM, LRESULT*) {
        release_hotkeys();
        return false;  // the window's own handling goes on
    });
}
