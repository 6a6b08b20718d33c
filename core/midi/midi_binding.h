#pragma once
// An effect bound to a MIDI key or controller, written "note:CHANNEL:NUMBER" or "cc:CHANNEL:NUMBER"
// (channel 1-16, number 0-127) in the effect's settings. A bound key works as the effect's trigger:
// down plays it (and holds a hold effect), up releases it; a controller is down while its value is
// above 0 (a pedal, a pad), up at 0. "Learn" binds whatever key or controller is touched next.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/command.h"
#include "core/midi/midi_message.h"

enum class MidiSource {
    note,
    controller,
};

struct MidiBinding {
    MidiSource source = MidiSource::note;
    int channel = kFirstMidiChannel;  // 1..16
    int number = 0;                   // 0..127

    bool operator==(const MidiBinding&) const = default;
};

// Strict: lower-case "note" or "cc", decimal numbers without sign, spaces or leading zeros, in range.
std::optional<MidiBinding> parse_midi_binding(std::string_view text);
std::string midi_binding_text(const MidiBinding& binding);

// The binding a message learns: a key going down or a controller moving above 0; nothing for others
// (a key's release or a controller's return to 0 comes after the touch that was learnt).
std::optional<MidiBinding> learned_binding(const MidiMessage& message);

// Each slot's binding (slot 1..140); a slot has at most one, and several slots may share one.
using MidiBindings = std::map<int, MidiBinding>;

// The commands a message asks for: press or release of every slot bound to its key or controller,
// in slot order; none for a message no slot is bound to.
std::vector<Command> midi_commands(const MidiMessage& message, const MidiBindings& bindings);
