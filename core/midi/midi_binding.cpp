/*
 * Converts MIDI bindings to and from their settings text, and maps decoded messages onto bindings.
 * learned_binding takes the key or controller that a down-going message touches. midi_commands
 * turns a message into press or release commands for each slot bound to it. Both use source_of, so
 * a note and a controller with the same channel and number stay different bindings, and goes_down,
 * which decides between down and up.
 */
#include "core/midi/midi_binding.h"

#include <array>
#include <charconv>

namespace {

// This one table serves both directions: parsing matches the text before the first colon against
// these names, and writing looks up the name by source.
constexpr std::array<std::pair<MidiSource, std::string_view>, 2> source_names{{
    {MidiSource::note, "note"},
    {MidiSource::controller, "cc"},
}};
constexpr char kSeparator = ':';

// A decimal number in lowest..highest written the one way it is written: no sign, no leading zero.
bool strict_number(std::string_view text, int lowest, int highest, int& value) {
    // Checking the first character before from_chars rejects "+5", "-1", " 5" and "07"; a lone "0"
    // passes because its size is 1.
    if (text.empty() || (text.size() > 1 && text[0] == '0') || text[0] < '0' || text[0] > '9') return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On "12a", from_chars stops early, so end falls short of the text's end and the check fails;
    // a number too large for int gives an error.
    return error == std::errc() && end == text.data() + text.size() && value >= lowest && value <= highest;
}

MidiSource source_of(MidiKind kind) { return kind == MidiKind::control_change ? MidiSource::controller : MidiSource::note; }

// Whether a message puts its key or controller down (true) or up (false).
bool goes_down(const MidiMessage& m) {
    // Decoding has already turned a Note On with velocity 0 into note_off, so notes are judged by
    // kind alone; a controller at 64 is down and at 0 is up.
    return m.kind == MidiKind::control_change ? m.value > 0 : m.kind == MidiKind::note_on;
}

}  // namespace

std::optional<MidiBinding> parse_midi_binding(std::string_view text) {
    const size_t first = text.find(kSeparator);
    // For "cc:1:64", first is 2 and second is 4; text with fewer than two colons leaves second at
    // npos and is refused.
    const size_t second = first == std::string_view::npos ? first : text.find(kSeparator, first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    MidiBinding b;
    bool known = false;
    for (const auto& [source, name] : source_names)
        if (text.substr(0, first) == name) b.source = source, known = true;
    if (!known) return std::nullopt;
    if (!strict_number(text.substr(first + 1, second - first - 1), kFirstMidiChannel, kLastMidiChannel, b.channel))
        return std::nullopt;
    // A third colon in the number part fails here, because from_chars stops at it.
    if (!strict_number(text.substr(second + 1), 0, kHighestMidiData, b.number)) return std::nullopt;
    return b;
}

std::string midi_binding_text(const MidiBinding& b) {
    std::string text;
    for (const auto& [source, name] : source_names)
        if (source == b.source) text = name;
    return text + kSeparator + std::to_string(b.channel) + kSeparator + std::to_string(b.number);
}

std::optional<MidiBinding> learned_binding(const MidiMessage& m) {
    if (!goes_down(m)) return std::nullopt;
    return MidiBinding{source_of(m.kind), m.channel, m.number};
}

std::vector<Command> midi_commands(const MidiMessage& m, const MidiBindings& bindings) {
    const MidiBinding touched{source_of(m.kind), m.channel, m.number};
    // Only slots inside first_command_slot..last_command_slot give commands; other bound slots are
    // passed over.
    const CommandKind kind = goes_down(m) ? CommandKind::press : CommandKind::release;
    std::vector<Command> commands;
    for (const auto& [slot, binding] : bindings)
        if (binding == touched && slot >= first_command_slot && slot <= last_command_slot)
            commands.push_back(Command{kind, slot});
    return commands;
}
