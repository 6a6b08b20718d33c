// The board's OSC addresses: each command with int and float arguments alike, the press's down/up
// state, and every argument a command does not take refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/remote/osc_commands.h"

namespace {

// Builds a 64-bit integer argument ('h'), with only the integer field set.
OscArgument osc_int64(int64_t value) { return OscArgument{'h', value, 0, {}}; }
// Builds a double argument ('d'), with only the number field set.
OscArgument osc_double(double value) { return OscArgument{'d', 0, value, {}}; }

// Fills only the kind and the slot; any other Command fields take their defaults.
Command slot_command(CommandKind kind, int slot) { return Command{kind, slot}; }

struct Case {
    OscMessage message;
    std::optional<Command> command;  // nothing: refused
};

// Labels a case for SCOPED_TRACE as the address followed by each argument's tag, integer and
// number; string contents are left out.
std::string describe(const OscMessage& m) {
    std::string text = m.address;
    for (const OscArgument& a : m.arguments) text += std::string(" ") + a.tag + ":" + std::to_string(a.integer) + "/" + std::to_string(a.number);
    return text;
}

TEST(OscCommands, EachAddressGivesItsCommandWithIntsAndFloatsAlike) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {{"/lanxi/play", {osc_int(3)}}, slot_command(CommandKind::play, 3)},
        {{"/lanxi/play", {osc_float(3.0f)}}, slot_command(CommandKind::play, 3)},
        {{"/lanxi/play", {osc_int64(140)}}, slot_command(CommandKind::play, 140)},
        {{"/lanxi/play", {osc_double(1.0)}}, slot_command(CommandKind::play, 1)},
        {{"/lanxi/play", {osc_float(3.5f)}}, std::nullopt},
        {{"/lanxi/play", {osc_float(nan)}}, std::nullopt},
        {{"/lanxi/play", {osc_float(infinity)}}, std::nullopt},
        {{"/lanxi/play", {osc_float(-0.0f)}}, std::nullopt},
        {{"/lanxi/play", {osc_int(0)}}, std::nullopt},
        {{"/lanxi/play", {osc_int(141)}}, std::nullopt},
        {{"/lanxi/play", {osc_int(-3)}}, std::nullopt},
        {{"/lanxi/play", {osc_int64(int64_t{1} << 32 | 3)}}, std::nullopt},
        {{"/lanxi/play", {osc_float(1e10f)}}, std::nullopt},
        {{"/lanxi/play", {osc_string("3")}}, std::nullopt},
        {{"/lanxi/play", {osc_bool(true)}}, std::nullopt},
        {{"/lanxi/play", {}}, std::nullopt},
        {{"/lanxi/play", {osc_int(3), osc_int(4)}}, std::nullopt},
        {{"/lanxi/stop", {osc_int(5)}}, slot_command(CommandKind::stop_effect, 5)},
        {{"/lanxi/toggle", {osc_float(20.0f)}}, slot_command(CommandKind::toggle, 20)},
        {{"/lanxi/release", {osc_int(121)}}, slot_command(CommandKind::release, 121)},
        {{"/lanxi/press", {osc_int(7)}}, slot_command(CommandKind::press, 7)},
        {{"/lanxi/press", {osc_int(7), osc_float(1.0f)}}, slot_command(CommandKind::press, 7)},
        {{"/lanxi/press", {osc_int(7), osc_float(0.0f)}}, slot_command(CommandKind::release, 7)},
        {{"/lanxi/press", {osc_float(7.0f), osc_int(1)}}, slot_command(CommandKind::press, 7)},
        {{"/lanxi/press", {osc_int(7), osc_int(0)}}, slot_command(CommandKind::release, 7)},
        {{"/lanxi/press", {osc_int(7), osc_bool(true)}}, slot_command(CommandKind::press, 7)},
        {{"/lanxi/press", {osc_int(7), osc_bool(false)}}, slot_command(CommandKind::release, 7)},
        {{"/lanxi/press", {osc_int(7), osc_float(0.5f)}}, std::nullopt},
        {{"/lanxi/press", {osc_int(7), osc_int(2)}}, std::nullopt},
        {{"/lanxi/press", {osc_int(7), osc_string("on")}}, std::nullopt},
        {{"/lanxi/press", {osc_int(0), osc_int(1)}}, std::nullopt},
        {{"/lanxi/press", {osc_int(7), osc_int(1), osc_int(1)}}, std::nullopt},
        {{"/lanxi/stop-all", {}}, Command{CommandKind::stop_all}},
        {{"/lanxi/stop-all", {osc_float(1.0f)}}, std::nullopt},
        {{"/lanxi/fade-all", {}}, Command{CommandKind::fade_all, 0, 0, -1}},
        {{"/lanxi/fade-all", {osc_int(500)}}, Command{CommandKind::fade_all, 0, 0, 500}},
        {{"/lanxi/fade-all", {osc_float(0.0f)}}, Command{CommandKind::fade_all, 0, 0, 0}},
        {{"/lanxi/fade-all", {osc_int(10000)}}, Command{CommandKind::fade_all, 0, 0, 10000}},
        {{"/lanxi/fade-all", {osc_int(10001)}}, std::nullopt},
        {{"/lanxi/fade-all", {osc_int(-1)}}, std::nullopt},
        {{"/lanxi/fade-all", {osc_float(2.5f)}}, std::nullopt},
        {{"/lanxi/page", {osc_int(6)}}, Command{CommandKind::show_page, 0, 6}},
        {{"/lanxi/page", {osc_float(1.0f)}}, Command{CommandKind::show_page, 0, 1}},
        {{"/lanxi/page", {osc_int(0)}}, std::nullopt},
        {{"/lanxi/page", {osc_int(7)}}, std::nullopt},
        {{"/lanxi/page", {}}, std::nullopt},
        {{"/lanxi/PLAY", {osc_int(3)}}, std::nullopt},
        {{"/lanxi/play/", {osc_int(3)}}, std::nullopt},
        {{"/lanxi/stop_all", {}}, std::nullopt},
        {{"/lanxi", {}}, std::nullopt},
        {{"/oscillator/4/frequency", {osc_float(440.0f)}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.message));
        // The command starts as resume, a kind no case expects, so a refusal that still wrote to
        // it would be caught.
        Command command{CommandKind::resume};
        std::string reason;
        const bool given = osc_command(c.message, command, reason);
        // On a mismatch, the refusal reason is printed next to the failure.
        EXPECT_EQ(given, c.command.has_value()) << reason;
        if (c.command) {
            EXPECT_EQ(command, *c.command);
            // Each accepted command must also pass command_is_valid, which ties the parser's
            // ranges to the validator's.
            EXPECT_TRUE(command_is_valid(command));
        } else {
            EXPECT_EQ(command.kind, CommandKind::resume) << "a refusal leaves the command as it was";
            EXPECT_FALSE(reason.empty());
        }
    }
}

// The reasons are compared as exact strings. An unknown address is shown as a printable excerpt,
// so its trailing newline appears as '?'.
TEST(OscCommands, ARefusalSaysWhatWasWrong) {
    struct Reason {
        OscMessage message;
        const char* reason;
    };
    const Reason cases[] = {
        {{"/lanxi/nope\n", {}}, "unknown address /lanxi/nope?"},
        {{"/lanxi/play", {osc_int(141)}}, "/lanxi/play: out of range 1..140"},
        {{"/lanxi/play", {osc_float(2.5f)}}, "/lanxi/play: not a whole number"},
        {{"/lanxi/play", {osc_string("x")}}, "/lanxi/play: 's' is not a number"},
        {{"/lanxi/play", {}}, "/lanxi/play: takes 1 arguments, got 0"},
        {{"/lanxi/fade-all", {osc_int(1), osc_int(2)}}, "/lanxi/fade-all: takes 0..1 arguments, got 2"},
        {{"/lanxi/press", {osc_int(1), osc_float(0.5f)}}, "/lanxi/press: the state must be 1 or 0"},
    };
    for (const Reason& c : cases) {
        // Unlike the test above, this one checks only the result and the reason, not the untouched
        // command.
        Command command;
        std::string reason;
        EXPECT_FALSE(osc_command(c.message, command, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(OscCommands, ADatagramGivesTheCommandsOfItsGoodMessagesInOrder) {
    const std::vector<std::vector<uint8_t>> elements{
        encode_osc_message({"/lanxi/page", {osc_int(2)}}),
        encode_osc_message({"/lanxi/play", {osc_int(999)}}),
        encode_osc_message({"/lanxi/press", {osc_float(21.0f), osc_float(0.0f)}}),
    };
    OscRequests r = osc_requests(encode_osc_bundle(kOscImmediately, elements));
    EXPECT_EQ(r.commands, (std::vector<Command>{{CommandKind::show_page, 0, 2}, {CommandKind::release, 21}}));
    EXPECT_EQ(r.refusals, std::vector<std::string>{"/lanxi/play: out of range 1..140"});

    // The page message is 20 bytes: a 12-byte address, 4 bytes of tags and a 4-byte int. Cutting
    // it to 16 bytes drops the int. The whole datagram is then refused with a "datagram dropped:"
    // reason and gives no commands.
    std::vector<uint8_t> cut = elements[0];
    cut.resize(cut.size() - 4);
    r = osc_requests(cut);
    EXPECT_TRUE(r.commands.empty());
    EXPECT_EQ(r.refusals, std::vector<std::string>{"datagram dropped: truncated: a 4-byte field runs past the end"});
}

}  // namespace
