// MIDI binding texts on arbitrary bytes: a text that reads is the one way its binding is written;
// and the input's first four bytes as a short message: what it reads as packs back to the same
// meaning, teaches a binding that reads back, and presses or releases only the slots bound to it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/midi/midi_binding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<MidiBinding> binding = parse_midi_binding(text)) {
        if (midi_binding_text(*binding) != text) std::abort();
    }
    if (size < 4) return 0;
    const uint32_t packed = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
    const std::optional<MidiMessage> message = decode_midi_message(packed);
    if (!message) return 0;
    if (decode_midi_message(pack_midi_message(*message)) != message) std::abort();
    const std::optional<MidiBinding> learned = learned_binding(*message);
    if (learned && parse_midi_binding(midi_binding_text(*learned)) != learned) std::abort();
    const MidiBindings bindings{{1, {MidiSource::note, message->channel, message->number}},
                                {2, {MidiSource::controller, message->channel, message->number}}};
    const std::vector<Command> commands = midi_commands(*message, bindings);
    if (commands.size() != 1 || !command_is_valid(commands[0])) std::abort();
    if ((commands[0].slot == 2) != (message->kind == MidiKind::control_change)) std::abort();
    if ((commands[0].kind == CommandKind::press) != learned.has_value()) std::abort();
    return 0;
}
