// The time from a received OSC datagram or MIDI short message to the commands it gives, which the
// socket or MIDI thread spends before it posts them to the window; and a settings.ini's bindings read.
#include <cstdio>
#include <vector>

#include "bench/common/bench_report.h"
#include "core/midi/midi_binding.h"
#include "core/remote/osc_commands.h"
#include "core/settings/remote_settings.h"

namespace {

constexpr int kRuns = 200;
constexpr int kRepeats = 1000;  // one sample times this many, for a figure above the clock's grain

std::vector<uint8_t> full_bundle() {
    std::vector<std::vector<uint8_t>> elements;
    for (size_t i = 0; i < kMaxOscMessagesPerPacket; ++i)
        elements.push_back(encode_osc_message({"/lanxi/press", {osc_float(static_cast<float>(i % 140 + 1)), osc_float(1.0f)}}));
    return encode_osc_bundle(kOscImmediately, elements);
}

IniDocument every_slot_bound() {
    std::string text;
    for (int slot = first_command_slot; slot <= last_command_slot; ++slot)
        text += "[slot." + std::to_string(slot) + "]\r\nloop=0\r\nmidi=note:" + std::to_string(slot % 16 + 1) + ":" +
                std::to_string(slot % 128) + "\r\n";
    return IniDocument::parse(text);
}

}  // namespace

int main() {
    size_t sink = 0;
    const std::vector<uint8_t> play = encode_osc_message({"/lanxi/play", {osc_int(7)}});
    report("OSC /lanxi/play datagram to its command (x1000)", kRuns, [&] {
        for (int i = 0; i < kRepeats; ++i) sink += osc_requests(play).commands.size();
    });
    const std::vector<uint8_t> bundle = full_bundle();
    std::printf("(a bundle of %zu messages is %zu bytes)\n", kMaxOscMessagesPerPacket, bundle.size());
    report("OSC bundle of the most messages to commands (x1000)", kRuns, [&] {
        for (int i = 0; i < kRepeats; ++i) sink += osc_requests(bundle).commands.size();
    });

    const IniDocument doc = every_slot_bound();
    MidiBindings bindings;
    report("[slot.N] midi of 140 slots read (x1)", kRuns, [&] { bindings = read_midi_bindings(doc); });
    const uint32_t note_on = pack_midi_message({MidiKind::note_on, 8, 7, 100});
    report("MIDI Note On to commands over 140 bindings (x1000)", kRuns, [&] {
        for (int i = 0; i < kRepeats; ++i)
            if (const std::optional<MidiMessage> m = decode_midi_message(note_on)) sink += midi_commands(*m, bindings).size();
    });
    std::printf("(%zu commands given)\n", sink);
    return 0;
}
