#include "hotkeys/dispatch_hotkey.h"

#include "audio/audio_engine.h"
#include "board/board_names.h"
#include "board/command_path.h"
#include "board/live_settings.h"
#include "hotkeys/command_hotkeys.h"
#include "hotkeys/hold_release.h"
#include "board/program.h"
#include "board/program_store.h"
#include "core/store/effect_store.h"
#include "core/store/numeric.h"

namespace {

enum class HotkeyAction { none, stop, resume, play };

// Whether record `record` (current) holds a hotkey registered under `identifier`.
bool holds_hotkey(const ProgramStore& store, int record, int identifier) {
    return number_is_nonzero(store.number(record, field::key)) &&
           numbers_equal(store.number(record, field::identifier), identifier);
}

// What the hotkey `identifier` asks for; the slot to play through `slot_to_play`. The store is closed
// again before anything plays.
HotkeyAction find_action(int identifier, int& slot_to_play, int& key_code) {
    ProgramStore store;
    if (int record = store.find_first(field::slot, slot::stop); record && holds_hotkey(store, record, identifier))
        return HotkeyAction::stop;
    if (int record = store.find_first(field::slot, slot::resume); record && holds_hotkey(store, record, identifier))
        return HotkeyAction::resume;
    int record = store.walk([&](int i) {
        int slot_index = store.integer(i, field::slot);
        // Records of other slots are never registered; a value they keep from an earlier run is stale.
        if (slot_index < slot::first_effect || slot_index > slot::last || !holds_hotkey(store, i, identifier)) return false;
        slot_to_play = slot_index;
        key_code = store.integer(i, field::key);
        return true;
    });
    return record ? HotkeyAction::play : HotkeyAction::none;
}

}  // namespace

void dispatch_hotkey(int identifier) {
    if (identifier == 0) return;  // a failed registration's value, never an event's
    if (std::optional<Command> command = command_of_hotkey(identifier)) return run_command(*command);
    int slot_to_play = 0, key_code = 0;
    switch (find_action(identifier, slot_to_play, key_code)) {
    case HotkeyAction::stop: run_command(Command{CommandKind::stop}); break;
    case HotkeyAction::resume: run_command(Command{CommandKind::resume}); break;
    case HotkeyAction::play:
        // A hold effect sounds until the key comes up; where that cannot be seen, to its end.
        if (effect_choices(slot_to_play).hold && !watch_hotkey_release(slot_to_play, key_code)) {
            run_command(Command{CommandKind::play, slot_to_play});
            break;
        }
        run_command(Command{CommandKind::press, slot_to_play});
        break;
    case HotkeyAction::none: break;
    }
}
