/*
 * Builds the remote control's view of the board from the main window, the audio engine and the
 * slot records, and publishes it as JSON. Every path goes through publish: a board change sends
 * the state and the slots, and a timer on the main window resends the state alone while any effect
 * sounds. The publishing flag, set by start_board_snapshots, gates every call.
 */
#include "remote/board_snapshot.h"

#include <windows.h>

#include <cmath>

#include "audio/audio_engine.h"
#include "board/board_events.h"
#include "board/board_names.h"
#include "board/live_settings.h"
#include "board/main_window.h"
#include "board/program.h"
#include "board/slot_files.h"
#include "board/sounding_effects.h"
#include "board/unplayable_marks.h"
#include "core/remote/remote_json.h"
#include "core/text/key_names.h"
#include "remote/published_state.h"
#include "remote/remote_server.h"

namespace {

// The handler below claims only this id on WM_TIMER, so the main window's other timers reach their
// own handlers.
constexpr UINT_PTR kSnapshotTimer = 0x5E7A;  // on the main window, while something sounds
constexpr double kMsPerSecond = 1000.0;

HWND timer_window = nullptr;
bool publishing = false;

std::string slot_name(int slot) {
    std::optional<SlotRecord> record = slot_record(slot);
    return record ? record->title : std::string();
}

BoardStateInfo board_state() {
    BoardStateInfo state;
    state.page = program().main_window->value(control::effect_pages) + 1;
    const AudioEngine& audio = *program().audio_engine;
    for (const SoundingEffect& effect : sounding_effects()) {
        // Cues and effects already stopping are left out of the playing list.
        if (effect.cue || effect.stopping) continue;
        PlayingEffectInfo info;
        info.slot = effect.slot;
        info.name = slot_name(effect.slot);
        // Seconds become whole milliseconds, rounded half away from zero: 1.2345 s gives 1235 ms.
        info.position_ms = std::llround(audio.position_seconds(effect.stream) * kMsPerSecond);
        info.length_ms = std::llround(audio.length_seconds(effect.stream) * kMsPerSecond);
        info.loop = audio.stream_loops(effect.stream);
        state.playing.push_back(std::move(info));
    }
    const PlaybackSettings playback = remembered_playback();
    state.volume = playback.volume;
    state.overlap = playback.overlap;
    return state;
}

std::vector<SlotInfo> board_slots() {
    const std::map<int, SlotRecord>& records = slot_records();
    std::vector<SlotInfo> slots;
    for (int s = slot::first_effect; s <= slot::last_effect; ++s) {
        SlotInfo info;
        info.slot = s;
        // Pages count from 1. With 12 per page, the slot 12 after first_effect is on page 2.
        info.page = (s - slot::first_effect) / slot::per_page + 1;
        if (auto it = records.find(s); it != records.end()) {
            info.name = it->second.title;
            if (it->second.key != 0) info.hotkey = hotkey_text(it->second.modifier, it->second.key);
            // A slot plays only with a file that is not marked unplayable; a slot without a record
            // keeps SlotInfo's defaults for name, hotkey and playable.
            info.playable = !it->second.file.empty() && !is_marked_unplayable(s);
        }
        info.hold = effect_choices(s).hold;
        slots.push_back(std::move(info));
    }
    return slots;
}

// The slots change with the store, a file's mark or an effect's choices, never with time: the
// four-times-a-second tick publishes the state alone.
void publish(bool with_slots) {
    // Before start, after stop, or while the main window or audio engine is missing, nothing is
    // published and the timer is left as it is.
    if (!publishing || !program().main_window || !program().audio_engine) return;
    publish_state(state_json(board_state()));
    if (with_slots) publish_slots(slots_json(board_slots()));
    // While something sounds its position moves: published again four times a second.
    const bool sounding = !sounding_effects().empty();
    if (sounding) SetTimer(timer_window, kSnapshotTimer, kStatePushPeriodMs, nullptr);
    else KillTimer(timer_window, kSnapshotTimer);
}

}  // namespace

void start_board_snapshots(MainWindow& window) {
    static const bool listening = [] {
        on_board_changed([] { publish(true); });
        return true;
    }();
    (void)listening;
    // The handler is added once per window, so starting again on the same window does not register
    // it twice.
    if (timer_window != window.hwnd()) {
        timer_window = window.hwnd();
        window.on_message(WM_TIMER, [](WPARAM id, LPARAM, LRESULT* result) {
            if (id != kSnapshotTimer) return false;
            publish(false);
            *result = 0;
            return true;
        });
    }
    publishing = true;
    publish(true);
}

// Only the timer stops; the board-change listener stays, but publish returns at once while
// publishing is false.
void stop_board_snapshots() {
    publishing = false;
    if (timer_window) KillTimer(timer_window, kSnapshotTimer);
}

