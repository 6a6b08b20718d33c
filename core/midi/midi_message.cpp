/*
 * Unpacks the low three bytes of a MIDI short-message word into a MidiMessage, and packs a message
 * back into such a word.
 */
#include "core/midi/midi_message.h"

namespace {

constexpr uint8_t kNoteOff = 0x80, kNoteOn = 0x90, kControlChange = 0xB0;
constexpr uint8_t kDataBit = 0x80;

uint8_t byte_at(uint32_t packed, int index) { return static_cast<uint8_t>(packed >> (8 * index)); }

}  // namespace

std::optional<MidiMessage> decode_midi_message(uint32_t packed) {
    const uint8_t status = byte_at(packed, 0), data1 = byte_at(packed, 1), data2 = byte_at(packed, 2);
    // Every data byte must have its top bit clear; if either has it set, the message is refused.
    if ((data1 | data2) & kDataBit) return std::nullopt;
    MidiMessage m;
    // The status byte's low nibble 0..15 becomes channel 1..16.
    m.channel = (status & 0x0F) + kFirstMidiChannel;
    m.number = data1;
    m.value = data2;
    switch (status & 0xF0) {
    // A Note On with velocity 0 becomes note_off, so packing it again gives a Note Off status, not
    // the original Note On.
    case kNoteOn: m.kind = data2 > 0 ? MidiKind::note_on : MidiKind::note_off; break;
    case kNoteOff: m.kind = MidiKind::note_off; break;
    case kControlChange: m.kind = MidiKind::control_change; break;
    default: return std::nullopt;
    }
    return m;
}

uint32_t pack_midi_message(const MidiMessage& m) {
    const uint8_t kind = m.kind == MidiKind::note_on ? kNoteOn : m.kind == MidiKind::note_off ? kNoteOff : kControlChange;
    const uint32_t status = kind | (static_cast<uint32_t>(m.channel - kFirstMidiChannel) & 0x0F);
    // Masking with 127 keeps an out-of-range number or value from spilling into the neighbouring
    // byte; for example, number 200 packs as 72.
    return status | (static_cast<uint32_t>(m.number & kHighestMidiData) << 8) |
           (static_cast<uint32_t>(m.value & kHighestMidiData) << 16);
}
