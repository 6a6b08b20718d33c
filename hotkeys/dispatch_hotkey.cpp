#include "hotkeys/dispatch_hotkey.h"

#include "audio/audio_engine.h"
#include "core/app/play_slot.h"
#include "core/app/program.h"
#include "core/store/effect_store.h"
#include "core/store/numeric.h"
#include "hotkeys/store_access.h"

namespace {

constexpr int stop_slot = 141, continue_slot = 142;

// Whether record `record` (current) holds a hotkey registered under `identifier`.
bool holds_hotkey(const EffectStore& store, int record, int identifier) {
    return number_is_nonzero(read_number(store, record, field::key)) &&
           numbers_equal(read_number(store, record, field::identifier), identifier);
}

}  // namespace

void dispatch_hotkey(int identifier) {
    if (identifier == 0) return;  // a failed registration's value, never an event's
    Program& p = program();
    EffectStore& store = open_program_store();
    if (int record = find_first_record(store, field::slot, stop_slot); record && holds_hotkey(store, record, identifier)) {
        p.audio_engine->stop();
        store.close_store();
        return;
    }
    if (int record = find_first_record(store, field::slot, continue_slot);
        record && holds_hotkey(store, record, identifier)) {
        p.audio_engine->resume();
        store.close_store();
        return;
    }
    int count = store.record_count();
    for (int i = 1; i <= count; ++i) {
        store.go_to_record(i);
        int slot = read_integer(store, i, field::slot);
        // Records of other slots are never registered; a value they keep from an earlier run is stale.
        if (slot >= 1 && slot <= continue_slot && holds_hotkey(store, i, identifier)) {
            store.close_store();
            play_slot(slot);
            return;
        }
    }
    store.close_store();
}
