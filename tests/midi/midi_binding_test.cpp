// MIDI bindings: their text read strictly and written back, what learning takes, and the commands a
// key or controller gives to the slots bound to it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/midi/midi_binding.h"

namespace {

// Channels run 1 to 16 and numbers 0 to 127, and writing a parsed binding must give back the exact
// input text, so each binding has a single spelling.
TEST(MidiBinding, GoodTextsReadAndWriteBackAsTheyCame) {
    struct Case {
        const char* text;
        MidiBinding binding;
    };
    const Case cases[] = {
        {"note:1:60", {MidiSource::note, 1, 60}},       {"note:16:0", {MidiSource::note, 16, 0}},
        {"note:10:127", {MidiSource::note, 10, 127}},   {"cc:1:64", {MidiSource::controller, 1, 64}},
        {"cc:16:127", {MidiSource::controller, 16, 127}}, {"cc:9:0", {MidiSource::controller, 9, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_midi_binding(c.text), c.binding);
        EXPECT_EQ(midi_binding_text(c.binding), c.text);
    }
}

TEST(MidiBinding, AnyOtherTextIsNoBinding) {
    // Each text bends the strict form one way: wrong case, spaces, a sign or leading zero, an
    // out-of-range channel or number, an extra field, hex, non-ASCII bytes or a trailing newline.
    // The embedded NUL ends the C string early, so that last text reaches the parser as "note:1".
    const char* texts[] = {
        "",          "note",        "note:",       "note:1",      "note:1:",    "note::60",   ":1:60",
        "note:0:60", "note:17:60",  "note:1:128",  "note:1:-1",   "note:-1:60", "note:+1:60", "note:01:60",
        "note:1:060", "note:1:00",  "NOTE:1:60",   "Note:1:60",   "cc :1:60",   "cc: 1:60",   "cc:1:60 ",
        " cc:1:60",  "cc:1:60:1",   "cc:1:6x",     "cc:1:0x10",   "pc:1:60",    "note;1;60",  "note:1.0:60",
        "note:99999999999:60", "note:1:\xef\xbc\x91", "note:1:60\n", "note:1\0:60",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_midi_binding(text), std::nullopt);
    }
}

TEST(MidiBinding, LearningTakesAKeyDownOrAControllerAboveZero) {
    // Only source, channel and number are learned; the velocity or controller value is dropped.
    EXPECT_EQ(learned_binding({MidiKind::note_on, 3, 60, 100}), (MidiBinding{MidiSource::note, 3, 60}));
    EXPECT_EQ(learned_binding({MidiKind::control_change, 16, 64, 1}), (MidiBinding{MidiSource::controller, 16, 64}));
    EXPECT_EQ(learned_binding({MidiKind::note_off, 3, 60, 64}), std::nullopt);
    EXPECT_EQ(learned_binding({MidiKind::control_change, 1, 64, 0}), std::nullopt);
    // A Note On with velocity 0, as a keyboard sends a release, teaches nothing either.
    EXPECT_EQ(learned_binding(*decode_midi_message(0x00003C90)), std::nullopt);
}

// One incoming message and the commands it must produce, in order.
struct Touch {
    MidiMessage message;
    std::vector<Command> commands;
};

TEST(MidiBinding, AMessagePressesOrReleasesEverySlotBoundToIt) {
    // Slots 1 and 21 share a key, and slot 7 has the same channel and number as a controller, so
    // matching has to compare the source as well as channel and number.
    const MidiBindings bindings{
        {1, {MidiSource::note, 1, 60}},
        {7, {MidiSource::controller, 1, 60}},
        {21, {MidiSource::note, 1, 60}},  // shares slot 1's key
        {140, {MidiSource::note, 2, 60}},
        {141, {MidiSource::note, 2, 61}},  // not a slot a command may name
    };
    // A controller value above 0 presses and 0 releases, while a Note On presses even at velocity
    // 1. A message no binding matches gives nothing, and so does bound slot 141.
    const Touch touches[] = {
        {{MidiKind::note_on, 1, 60, 90}, {{CommandKind::press, 1}, {CommandKind::press, 21}}},
        {{MidiKind::note_off, 1, 60, 0}, {{CommandKind::release, 1}, {CommandKind::release, 21}}},
        {{MidiKind::control_change, 1, 60, 127}, {{CommandKind::press, 7}}},
        {{MidiKind::control_change, 1, 60, 1}, {{CommandKind::press, 7}}},
        {{MidiKind::control_change, 1, 60, 0}, {{CommandKind::release, 7}}},
        {{MidiKind::note_on, 2, 60, 1}, {{CommandKind::press, 140}}},
        {{MidiKind::note_on, 2, 61, 100}, {}},
        {{MidiKind::note_on, 3, 60, 100}, {}},
        {{MidiKind::note_on, 1, 61, 100}, {}},
        {{MidiKind::control_change, 2, 60, 100}, {}},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(t.message.kind) << " " << t.message.channel << " "
                                        << t.message.number << " " << t.message.value);
        // Where several slots match, the expected order (1 before 21) is the order the bindings
        // are listed.
        EXPECT_EQ(midi_commands(t.message, bindings), t.commands);
    }
    // A Note On with velocity 0 from the wire is the key's release.
    EXPECT_EQ(midi_commands(*decode_midi_message(0x00003C90), bindings),
              (std::vector<Command>{{CommandKind::release, 1}, {CommandKind::release, 21}}));
}

}  // namespace
