// The board's commands as one line of text, how they travel between processes: every command reads
// back as it was written, and anything else is refused.
#include <gtest/gtest.h>

#include "core/commands/command.h"

namespace {

// The list includes both slot ends, 1 and 140. It also has fade_all with no time, with 0 and with
// 10000, and page 6.
TEST(CommandText, EveryValidCommandReadsBackAsWritten) {
    const Command commands[] = {
        {CommandKind::play, 1},        {CommandKind::stop_effect, 140}, {CommandKind::toggle, 20},      {CommandKind::press, 7},
        {CommandKind::release, 7},     {CommandKind::preview, 3},       {CommandKind::stop},            {CommandKind::resume},
        {CommandKind::stop_all},       {CommandKind::fade_all},         {CommandKind::fade_all, 0, 0, 0}, {CommandKind::fade_all, 0, 0, 10000},
        {CommandKind::show_page, 0, 6}, {CommandKind::exit},
    };
    for (const Command& c : commands) {
        Command read;
        ASSERT_TRUE(parse_command_text(command_text(c), read)) << command_text(c);
        EXPECT_EQ(c, read) << command_text(c);
    }
}

// Refused texts include a missing or extra field, an out-of-range value, a sign, a leading or
// trailing space, a tab, upper case, an unknown word and an overflowing number. "stop 3" is
// refused because stop takes no slot; stop_effect is the kind that carries one.
TEST(CommandText, AnythingElseIsRefused) {
    const char* texts[] = {"",        "play",          "play 0",     "play 141",    "play 3 4",   "play +3",  "play 3 ",
                           "PLAY 3",  "stop 3",        "stop_all 1", "fade_all -1", "fade_all 10001", "fade_all x", "show_page 7",
                           "show_page", "jump 3",      " play 3",    "play\t3",     "play 99999999999", "exit 1", "exit "};
    for (const char* text : texts) {
        // The command starts as stop_all, so a refused parse that had written into it would show
        // up as a changed kind.
        Command c{CommandKind::stop_all};
        EXPECT_FALSE(parse_command_text(text, c)) << text;
        EXPECT_EQ(CommandKind::stop_all, c.kind) << "a refused text leaves the command as it was";
    }
}

}  // namespace
