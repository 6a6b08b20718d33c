// MIDI short messages as the system packs them: notes and controllers on each channel, a Note On
// with velocity 0 as a Note Off, and everything else ignored.
#include <gtest/gtest.h>

#include <optional>

#include "core/midi/midi_message.h"

namespace {

struct Case {
    uint32_t packed;
    std::optional<MidiMessage> message;
};

TEST(MidiMessage, NotesAndControllersAreReadOnEveryChannel) {
    const Case cases[] = {
        {0x007F3C90, MidiMessage{MidiKind::note_on, 1, 60, 127}},
        {0x00013C9F, MidiMessage{MidiKind::note_on, 16, 60, 1}},
        {0x00003C90, MidiMessage{MidiKind::note_off, 1, 60, 0}},
        {0x00403C80, MidiMessage{MidiKind::note_off, 1, 60, 64}},
        {0x00007F85, MidiMessage{MidiKind::note_off, 6, 127, 0}},
        {0x007F40B0, MidiMessage{MidiKind::control_change, 1, 64, 127}},
        {0x000001BF, MidiMessage{MidiKind::control_change, 16, 1, 0}},
        // The unused top byte of the word does not matter.
        {0xAB7F3C90, MidiMessage{MidiKind::note_on, 1, 60, 127}},
        // Ignored: aftertouch, program change, channel pressure, pitch bend, system messages.
        {0x00403CA0, std::nullopt},
        {0x000005C0, std::nullopt},
        {0x000040D0, std::nullopt},
        {0x00400EE0, std::nullopt},
        {0x000000F8, std::nullopt},
        {0x000000FE, std::nullopt},
        {0x00000000, std::nullopt},
        {0x0000003C, std::nullopt},
        // A data byte with its top bit set is no data byte.
        {0x00408090, std::nullopt},
        {0x00803C90, std::nullopt},
        {0x0080FFB0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.packed);
        EXPECT_EQ(decode_midi_message(c.packed), c.message);
    }
}

TEST(MidiMessage, EveryMessagePacksAndReadsBackAsItWas) {
    for (MidiKind kind : {MidiKind::note_on, MidiKind::note_off, MidiKind::control_change})
        for (int channel = kFirstMidiChannel; channel <= kLastMidiChannel; ++channel)
            for (int number : {0, 1, 64, 127})
                for (int value : {kind == MidiKind::note_on ? 1 : 0, 100, 127}) {
                    const MidiMessage m{kind, channel, number, value};
                    EXPECT_EQ(decode_midi_message(pack_midi_message(m)), m)
                        << static_cast<int>(kind) << " " << channel << " " << number << " " << value;
                }
}

}  // namespace
