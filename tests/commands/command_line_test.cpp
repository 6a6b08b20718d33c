// The command line, read as a start reads it: each option gives its command (which travels to the
// running copy as its text and back unchanged), `--help` the usage, nothing the plain start; and
// every wrong command line gives one line naming the option or the text that is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/command_line.h"

namespace {

using What = CommandLineRequest::What;

// Builds the expected Command one field at a time. slot and page default to 0 and fade_ms to -1.
// The cases rely on this: a bare --fade-all expects -1, while "--fade-all 0" expects 0.
Command command(CommandKind kind, int slot = 0, int page = 0, int fade_ms = -1) {
    Command c;
    c.kind = kind;
    c.slot = slot;
    c.page = page;
    c.fade_ms = fade_ms;
    return c;
}

struct GoodCase {
    std::vector<std::string> arguments;
    Command expected;
};

// Each case is checked twice: once against parse_command_line, and once after a round trip through
// command_text and parse_command_text. "--play 007" expects slot 7, so leading zeros are read as a
// number. 140 is the highest slot the parser accepts.
TEST(CommandLineTest, EachOptionGivesItsCommandWhichTravelsUnchanged) {
    const std::vector<GoodCase> cases = {
        {{"--play", "1"}, command(CommandKind::play, 1)},
        {{"--play", "120"}, command(CommandKind::play, 120)},
        {{"--play", "140"}, command(CommandKind::play, 140)},  // a hotkey-only slot
        {{"--play", "007"}, command(CommandKind::play, 7)},
        {{"--stop", "21"}, command(CommandKind::stop_effect, 21)},
        {{"--toggle", "45"}, command(CommandKind::toggle, 45)},
        {{"--stop-all"}, command(CommandKind::stop_all)},
        {{"--fade-all"}, command(CommandKind::fade_all)},
        {{"--fade-all", "0"}, command(CommandKind::fade_all, 0, 0, 0)},
        {{"--fade-all", "10000"}, command(CommandKind::fade_all, 0, 0, 10000)},
        {{"--page", "1"}, command(CommandKind::show_page, 0, 1)},
        {{"--page", "6"}, command(CommandKind::show_page, 0, 6)},
        {{"--exit"}, command(CommandKind::exit)},
    };
    for (const GoodCase& c : cases) {
        // The trace shows the option and its first value, for example "--play 120", so a failure
        // names its own case.
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        const CommandLineRequest request = parse_command_line(c.arguments);
        // An ASSERT inside the loop returns from the whole test. The first case that is not a
        // command therefore ends the run, and its error text is printed.
        ASSERT_EQ(request.what, What::command) << request.error;
        EXPECT_EQ(request.command, c.expected);
        Command travelled;
        // If the text does not parse back, the test ends here and the text itself is printed.
        ASSERT_TRUE(parse_command_text(command_text(request.command), travelled)) << command_text(request.command);
        EXPECT_EQ(travelled, c.expected);
    }
}

// Besides the three plain kinds, the usage text must name every option together with its argument
// form, for example "--fade-all [MS]".
TEST(CommandLineTest, NoOptionIsThePlainStartHelpIsTheUsageAndVersionTheVersion) {
    EXPECT_EQ(parse_command_line({}).what, What::start);
    EXPECT_EQ(parse_command_line({"--help"}).what, What::help);
    EXPECT_EQ(parse_command_line({"--version"}).what, What::version);
    const std::string usage = command_line_usage();
    for (const char* option : {"--play N", "--stop N", "--toggle N", "--stop-all", "--fade-all [MS]", "--page P", "--exit",
                               "--version", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // The usage is printed as whole lines, so it must end with a newline.
    EXPECT_EQ(usage.back(), '\n');
}

struct BadCase {
    std::vector<std::string> arguments;
    std::vector<std::string> named;  // what the error line must name
};

// Every wrong command line must give What::error, an error with no newline in it, and every string
// listed in `named`. The cases include 0 and 141 just outside the slot range, "+3" and " 3"
// refused although "007" passes, an overflowing number, missing values, extra arguments, and a
// second option.
TEST(CommandLineTest, EveryWrongCommandLineIsOneLineNamingWhatIsWrong) {
    const std::vector<BadCase> cases = {
        {{"--play", "abc"}, {"--play", "1 到 140", "“abc”"}},
        {{"--play", "0"}, {"--play", "“0”"}},
        {{"--play", "141"}, {"--play", "“141”"}},
        {{"--play", "-3"}, {"--play", "“-3”"}},
        {{"--play", "+3"}, {"--play", "“+3”"}},
        {{"--play", " 3"}, {"--play", "“ 3”"}},
        {{"--play", "3.0"}, {"--play", "“3.0”"}},
        {{"--play", "99999999999999999999"}, {"--play", "“99999999999999999999”"}},
        {{"--play", ""}, {"--play", "“”"}},
        {{"--play"}, {"--play", "没有给出"}},
        {{"--stop"}, {"--stop", "没有给出"}},
        {{"--toggle", "x"}, {"--toggle", "“x”"}},
        {{"--page", "7"}, {"--page", "1 到 6", "“7”"}},
        {{"--page", "0"}, {"--page", "“0”"}},
        {{"--page"}, {"--page", "没有给出"}},
        {{"--fade-all", "10001"}, {"--fade-all", "0 到 10000", "“10001”"}},
        {{"--fade-all", "-1"}, {"--fade-all", "“-1”"}},
        {{"--fade-all", "soon"}, {"--fade-all", "“soon”"}},
        {{"--stop-all", "3"}, {"多余的参数", "“3”"}},
        {{"--play", "3", "4"}, {"多余的参数", "“4”"}},
        {{"--play", "3", "--stop-all"}, {"一次只能给一个选项", "“--stop-all”"}},
        {{"--fade-all", "--page", "2"}, {"一次只能给一个选项", "“--page”"}},
        {{"--help", "--play", "1"}, {"一次只能给一个选项", "“--play”"}},
        {{"--exit", "now"}, {"多余的参数", "“now”"}},
        {{"--exit", "--play", "1"}, {"一次只能给一个选项", "“--play”"}},
        {{"--version", "1"}, {"多余的参数", "“1”"}},
        {{"--version", "--exit"}, {"一次只能给一个选项", "“--exit”"}},
        {{"--Version"}, {"不认识的选项", "“--Version”"}},
        {{"--Play", "1"}, {"不认识的选项", "“--Play”", "--help"}},
        {{"-play", "1"}, {"“-play”"}},
        {{"play", "1"}, {"“play”"}},
        {{"--play=1"}, {"“--play=1”"}},
        {{"C:\\音效\\掌声.mp3"}, {"“C:\\音效\\掌声.mp3”"}},
        {{""}, {"“”"}},
    };
    for (const BadCase& c : cases) {
        std::string shown;
        // Brackets around each argument make empty arguments and spaces visible in the trace. For
        // example, {"--play", ""} shows as [--play][].
        for (const std::string& a : c.arguments) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        const CommandLineRequest request = parse_command_line(c.arguments);
        ASSERT_EQ(request.what, What::error);
        // The error must stay on one line, so it must not contain '\n'.
        EXPECT_EQ(request.error.find('\n'), std::string::npos);
        for (const std::string& name : c.named) EXPECT_NE(request.error.find(name), std::string::npos) << request.error;
    }
}

// The argument holds control characters, stray high bytes, a multi-byte sequence that must not
// appear in the output, and 200 'x'. It must still come out as one short, printable quoted line.
TEST(CommandLineTest, AQuotedArgumentStaysOneShortLineOfText) {
    const std::vector<std::string> arguments = {
        "--play", std::string("a\nb\rc\td\x7f" "e\xff\xc3" "f") + "\xe2\x80\xa8" + std::string(200, 'x')};
    const std::string error = parse_command_line(arguments).error;
    // The cast to unsigned char keeps bytes of 0x80 and above from comparing as negative. Without
    // it, every non-ASCII byte would fail the check.
    for (char c : error) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << error;
    EXPECT_EQ(error.find("\xe2\x80\xa8"), std::string::npos);
    EXPECT_NE(error.find("“a?b?c?d?e??f?xx"), std::string::npos) << error;
    EXPECT_NE(error.find("…”"), std::string::npos) << error;
    // The run of 200 x's is cut and marked with an ellipsis, so the whole error stays under 200
    // bytes.
    EXPECT_LT(error.size(), 200u);
}

}  // namespace
