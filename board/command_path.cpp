#include "board/command_path.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "audio/audio_engine.h"
#include "board/board_events.h"
#include "board/board_names.h"
#include "board/button_countdowns.h"
#include "board/live_settings.h"
#include "board/main_window.h"
#include "board/notice.h"
#include "board/play_slot.h"
#include "board/program.h"
#include "board/slot_files.h"
#include "board/sounding_effects.h"

namespace {

// Posted to the main window: run what waits in the queue.
constexpr UINT run_posted_message = WM_APP + 20;
// Posted by the engine: a stream started or ended (wParam the stream, lParam a StreamReport).
constexpr UINT stream_report_message = WM_APP + 21;

std::mutex posted_lock;
std::deque<Command> posted;
HWND command_window = nullptr;  // under posted_lock

MainOutputGate main_output_gate;

// The main output fell silent, or a start gave nothing: the gate may let go.
void tell_gate_if_idle() {
    if (main_output_gate.idle && !main_output_sounding()) main_output_gate.idle();
}

// Slots whose trigger is down now (a hold effect sounds until it comes up).
std::vector<int> held_slots;

bool is_held(int slot) { return std::find(held_slots.begin(), held_slots.end(), slot) != held_slots.end(); }

// Plays the slot on the main output once its gate lets it (at once without one). A hold effect let
// go before the gate opened does not start.
void start_on_main(int slot, PlayAs how) {
    // A slot with nothing to play needs no key pressed for it.
    if (!main_output_gate.before_start || !main_output_gate.engaged() || !slot_file(slot)) {
        play_slot_as(slot, how);
        return;
    }
    main_output_gate.before_start([slot, how, held = is_held(slot)] {
        // Nothing heard (let go already, or its file did not play): the key goes up without a tail.
        const bool played = !(held && !is_held(slot)) && play_slot_as(slot, how) != 0;
        if (!played && !main_output_sounding() && main_output_gate.release_now) main_output_gate.release_now();
    });
}

void stop_streams(const std::vector<uint32_t>& streams, int fade_ms = -1) {
    for (uint32_t stream : streams) {
        note_effect_stopping(stream);
        program().audio_engine->stop_stream(stream, fade_ms);
    }
}

// A press of the slot's trigger, as its press mode says.
void press_slot(int slot) {
    const std::vector<uint32_t> own = streams_of(slot);
    switch (effect_choices(slot).press) {
    case PressMode::toggle:
        if (!own.empty()) return stop_streams(own);
        break;
    case PressMode::layer: start_on_main(slot, PlayAs::layer); return;
    case PressMode::restart:
        // Without overlap the new play cuts every effect anyway; with it, the slot's own copies go
        // as a newer effect would cut them.
        if (program().audio_engine->overlaps()) stop_streams(own);
        break;
    }
    start_on_main(slot, PlayAs::effect);
}

void hold_down(int slot) {
    if (!effect_choices(slot).hold) return press_slot(slot);
    if (is_held(slot)) return;  // key repeat
    held_slots.push_back(slot);
    press_slot(slot);
}

void hold_up(int slot) {
    auto it = std::find(held_slots.begin(), held_slots.end(), slot);
    if (it == held_slots.end()) return;
    held_slots.erase(it);
    const int fade_ms = remembered_playback().fade_out_ms;
    stop_streams(streams_of(slot), fade_ms > 0 ? fade_ms : kHoldReleaseFadeMs);
}

void preview_slot(int slot) {
    if (!program().audio_engine->has_monitor()) {
        show_notice("没有选择监听设备，无法试听");
        return;
    }
    play_slot_as(slot, PlayAs::cue);
}

void fade_everything(int ms) {
    if (ms < 0) ms = read_int(live_settings_document(), kFadeAllKey);
    for (const SoundingEffect& e : sounding_effects()) note_effect_stopping(e.stream);
    program().audio_engine->fade_all(ms);
}

void stop_everything() {
    held_slots.clear();
    program().audio_engine->stop_all();
    if (main_output_gate.release_now) main_output_gate.release_now();
}

void run_posted() {
    for (;;) {
        Command command;
        {
            std::lock_guard hold(posted_lock);
            if (posted.empty()) return;
            command = posted.front();
            posted.pop_front();
        }
        run_command(command);
    }
}

}  // namespace

void run_command(const Command& command) {
    if (!command_is_valid(command)) return;
    AudioEngine& audio = *program().audio_engine;
    switch (command.kind) {
    case CommandKind::play: press_slot(command.slot); break;
    case CommandKind::toggle:
        if (std::vector<uint32_t> own = streams_of(command.slot); !own.empty()) stop_streams(own);
        else start_on_main(command.slot, PlayAs::effect);
        break;
    case CommandKind::stop_effect: stop_streams(streams_of(command.slot, true)); break;
    case CommandKind::press: hold_down(command.slot); break;
    case CommandKind::release: hold_up(command.slot); break;
    case CommandKind::preview: preview_slot(command.slot); break;
    case CommandKind::stop: audio.stop(); break;
    case CommandKind::resume: audio.resume(); break;
    case CommandKind::stop_all: stop_everything(); break;
    case CommandKind::fade_all: fade_everything(command.fade_ms); break;
    case CommandKind::show_page: on_nav_item(command.page); break;
    case CommandKind::exit:
        // As the close button does it (posted: the window ends after this command has run).
        if (MainWindow* window = program().main_window) PostMessageW(window->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

bool post_command(const Command& command) {
    std::lock_guard hold(posted_lock);
    if (!command_window) return false;
    posted.push_back(command);
    // One message wakes the window for every command queued before it runs.
    if (posted.size() == 1 && !PostMessageW(command_window, run_posted_message, 0, 0)) {
        posted.pop_back();
        return false;
    }
    return true;
}

void set_main_output_gate(MainOutputGate gate) { main_output_gate = std::move(gate); }

void connect_command_path(MainWindow& window) {
    {
        std::lock_guard hold(posted_lock);
        command_window = window.hwnd();
    }
    // A new main window starts with nothing sounding of the board's (a window before it, in a test,
    // heard no report of its effects' ends).
    forget_sounding_effects();
    connect_button_countdowns(window);
    window.on_message(run_posted_message, [](WPARAM, LPARAM, LRESULT*) {
        run_posted();
        return true;
    });
    window.on_message(stream_report_message, [](WPARAM wparam, LPARAM lparam, LRESULT*) {
        note_stream_report(static_cast<uint32_t>(wparam), static_cast<StreamReport>(lparam));
        if (static_cast<StreamReport>(lparam) == StreamReport::ended) tell_gate_if_idle();
        update_button_countdowns();
        notify_board_changed();
        return true;
    });
    window.on_message(WM_DESTROY, [](WPARAM, LPARAM, LRESULT*) {
        std::lock_guard hold(posted_lock);
        command_window = nullptr;
        posted.clear();
        return false;
    });
    program().audio_engine->report_to(window.hwnd(), stream_report_message);
}
