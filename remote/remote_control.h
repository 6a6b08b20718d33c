#pragma once
// The remote control in force: the server (HTTP and WebSocket, OSC) and the MIDI input, following
// settings.ini's [remote], [midi] and the effects' MIDI bindings. All of it is off until the user
// turns it on. On the main window's thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/midi/midi_binding.h"
#include "core/settings/remote_settings.h"

class MainWindow;

// Reads settings.ini's remote sections and puts them in force: at start, and after a restore.
void reload_remote(MainWindow& window);
// Stops the server and closes the MIDI input (the window's end).
void stop_remote();

// The settings in force, and a change of them: put in force at once (the server started, started
// again on its new port or stopped) and written to settings.ini. Turning LAN access on makes the
// token when there is none.
RemoteSettings remote_settings();
void change_remote(const std::function<void(RemoteSettings&)>& edit);
// Whether the server is serving; when it should but cannot, why (a port taken), else empty.
bool remote_serving();
const std::string& remote_problem();

// The MIDI inputs the system has, by name.
std::vector<std::string> midi_input_names();
// Whether the chosen MIDI input is open now.
bool midi_input_open();
// The next key or controller touched on the MIDI input is bound to `slot` ("MIDI 学习").
void learn_midi(int slot);
// The slot's binding, and a change of it (written at once; nothing removes every binding).
std::optional<MidiBinding> slot_midi_binding(int slot);
void set_slot_midi_binding(int slot, const std::optional<MidiBinding>& binding);
// A MIDI short message as the input hands it over (a test's device).
void midi_input_received(uint32_t packed);
