#pragma once
// A MIDI input's short message as the system hands it over (the packed word of MIM_DATA: the status
// byte in bits 0-7, the first data byte in bits 8-15, the second in bits 16-23), read into the kinds
// the board answers: notes and controllers. Everything else (clock, pitch bend, system messages,
// a data byte with its top bit set) is ignored.
#include <cstdint>
#include <optional>

enum class MidiKind {
    note_on,         // a key goes down (a Note On with velocity above 0)
    note_off,        // a key comes up (a Note Off, or a Note On with velocity 0)
    control_change,  // a controller moves: a pedal, a pad, a knob
};

inline constexpr int kFirstMidiChannel = 1, kLastMidiChannel = 16;
inline constexpr int kHighestMidiData = 127;

struct MidiMessage {
    MidiKind kind = MidiKind::note_on;
    int channel = kFirstMidiChannel;  // 1..16
    int number = 0;                   // the note or controller, 0..127
    int value = 0;                    // the velocity or controller value, 0..127

    bool operator==(const MidiMessage&) const = default;
};

std::optional<MidiMessage> decode_midi_message(uint32_t packed);
// The packed word of a message, as the system would hand it over (for tests and tools).
uint32_t pack_midi_message(const MidiMessage& message);
