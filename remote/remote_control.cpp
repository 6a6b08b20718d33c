/*
 * A single RemoteControl, held in a function-local static, owns the settings in force, the server,
 * the MIDI input and the last start problem, and is tied to one main window's handle.
 * reload_remote and change_remote both keep the previous settings, put the new ones in place and
 * call apply. apply restarts the server only when a serving setting changed, reloads the MIDI
 * bindings and reopens the chosen input. A timer on the window rechecks the MIDI device, and a
 * window message brings learnt MIDI messages back to this thread to be bound.
 */
#include "remote/remote_control.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <memory>

#include "board/live_settings.h"
#include "board/main_window.h"
#include "board/notice.h"
#include "board/program.h"
#include "core/remote/request_guard.h"
#include "remote/board_snapshot.h"
#include "remote/midi_input.h"
#include "remote/remote_server.h"

namespace {

// The MIDI input posts this to the window once it has learnt a message: the slot in WPARAM, the
// packed message in LPARAM.
constexpr UINT kMidiLearntMessage = WM_APP + 30;
// The WM_TIMER handler checks this id to tell this timer from the window's others.
constexpr UINT_PTR kMidiWatchTimer = 0x5E7B;
constexpr UINT kMidiWatchPeriodMs = 2000;  // how soon an input plugged in again is opened

struct RemoteControl {
    RemoteSettings settings;
    RemoteServer server;
    std::string problem;
    MidiInput midi;
    HWND window = nullptr;
};

std::unique_ptr<RemoteControl>& control() {
    static std::unique_ptr<RemoteControl> made;
    return made;
}

std::string new_token() {
    std::array<uint8_t, access_token_random_bytes> random{};
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random.data(), static_cast<ULONG>(random.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return {};
    return make_access_token(random);
}

void apply_server(RemoteControl& c, const RemoteSettings& before) {
    // The Loop copies port, OSC port, LAN, token and OSC allow-list when it is built, so a change
    // to any of them needs a fresh start; other changes (MIDI ones) leave a running server alone.
    const bool same_server = c.server.running() && before.port == c.settings.port && before.osc_port == c.settings.osc_port &&
                             before.lan == c.settings.lan && before.token == c.settings.token && before.osc_allow == c.settings.osc_allow;
    if (c.settings.enabled && same_server) return;
    c.server.stop();
    // Cleared before the start, so an old failure is not shown after a success or after turning
    // the server off.
    c.problem.clear();
    if (!c.settings.enabled) {
        stop_board_snapshots();
        return;
    }
    // Nobody on the network gets in without the token: without one the server stays on loopback.
    RemoteSettings serving = c.settings;
    // Only the served copy loses LAN; the stored settings keep the user's choice.
    if (serving.lan && !is_remote_token(serving.token)) serving.lan = false;
    if (!c.server.start(serving, c.problem)) {
        show_notice(c.problem);
        return;
    }
    start_board_snapshots(*program().main_window);
}

// Opens the chosen input when it is there and not open; closes it when it went.
void watch_midi(RemoteControl& c) {
    const std::string& name = c.settings.midi_device;
    if (name.empty()) {
        c.midi.close();
        KillTimer(c.window, kMidiWatchTimer);
        return;
    }
    const std::vector<std::string> names = MidiInput::device_names();
    const bool present = std::find(names.begin(), names.end(), name) != names.end();
    // An input that was unplugged is closed; a later tick opens it again once its name is listed.
    if (!present) c.midi.close();
    else if (!c.midi.is_open()) c.midi.open(name);
    // Setting a timer with the same id resets the existing one, so repeated calls keep a single
    // timer.
    SetTimer(c.window, kMidiWatchTimer, kMidiWatchPeriodMs, nullptr);
}

void apply(RemoteControl& c, const RemoteSettings& before) {
    apply_server(c, before);
    c.midi.set_bindings(read_midi_bindings(live_settings_document()));
    // A different device closes the old one here, so the watch_midi call below opens the new one.
    if (before.midi_device != c.settings.midi_device) c.midi.close();
    watch_midi(c);
}

void connect_messages(MainWindow& window) {
    window.on_message(kMidiLearntMessage, [](WPARAM slot, LPARAM packed, LRESULT*) {
        if (std::optional<MidiMessage> touched = decode_midi_message(static_cast<uint32_t>(packed)))
            if (std::optional<MidiBinding> binding = learned_binding(*touched)) {
                set_slot_midi_binding(static_cast<int>(slot), binding);
                show_notice("MIDI 已绑定：" + midi_binding_text(*binding));
            }
        // Returns true whether or not a binding was made, so the message counts as handled either
        // way.
        return true;
    });
    window.on_message(WM_TIMER, [](WPARAM id, LPARAM, LRESULT* result) {
        // Returning false leaves other timers, or a time with no control, to the window's other
        // handling.
        if (id != kMidiWatchTimer || !control()) return false;
        watch_midi(*control());
        *result = 0;
        return true;
    });
}

}  // namespace

void reload_remote(MainWindow& window) {
    std::unique_ptr<RemoteControl>& c = control();
    // A different window (one made again) needs a fresh control with handlers hooked on it;
    // stop_remote first ends the old server, snapshots and timer.
    if (!c || c->window != window.hwnd()) {
        stop_remote();
        c = std::make_unique<RemoteControl>();
        c->window = window.hwnd();
        connect_messages(window);
    }
    const RemoteSettings before = c->settings;
    c->settings = read_remote(live_settings_document());
    apply(*c, before);
}

void stop_remote() {
    std::unique_ptr<RemoteControl>& c = control();
    if (!c) return;
    stop_board_snapshots();
    if (c->window) KillTimer(c->window, kMidiWatchTimer);
    c.reset();
}

RemoteSettings remote_settings() { return control() ? control()->settings : RemoteSettings{}; }

void change_remote(const std::function<void(RemoteSettings&)>& edit) {
    RemoteControl* c = control().get();
    if (!c) return;
    const RemoteSettings before = c->settings;
    edit(c->settings);
    // Turning LAN on without a valid token makes one before the comparison, so the new token
    // counts as a change and is written.
    if (c->settings.lan && !is_remote_token(c->settings.token)) c->settings.token = new_token();
    // An edit that changed nothing writes nothing and restarts nothing.
    if (c->settings == before) return;
    const RemoteSettings written = c->settings;
    change_live_settings([&written](IniDocument& doc) { write_remote(doc, written); });
    apply(*c, before);
}

bool remote_serving() { return control() && control()->server.running(); }

const std::string& remote_problem() {
    // A static empty string, so a reference can still be returned while there is no control.
    static const std::string none;
    return control() ? control()->problem : none;
}

std::vector<std::string> midi_input_names() { return MidiInput::device_names(); }

bool midi_input_open() { return control() && control()->midi.is_open(); }

void learn_midi(int slot) {
    RemoteControl* c = control().get();
    if (!c) return;
    c->midi.learn(slot, c->window, kMidiLearntMessage);
}

std::optional<MidiBinding> slot_midi_binding(int slot) { return read_slot_midi(live_settings_document(), slot); }

void set_slot_midi_binding(int slot, const std::optional<MidiBinding>& binding) {
    change_live_settings([slot, &binding](IniDocument& doc) { write_slot_midi(doc, slot, binding); });
    // The bindings are read back from the document, so the input follows exactly what was written.
    if (RemoteControl* c = control().get()) c->midi.set_bindings(read_midi_bindings(live_settings_document()));
}

void midi_input_received(uint32_t packed) {
    if (RemoteControl* c = control().get()) c->midi.received(packed);
}
