// The restore journal: what is written reads back; anything that is not a whole journal reads as none.
#include <gtest/gtest.h>

#include "core/backup/restore_journal.h"

namespace {

TEST(RestoreJournal, WrittenEntriesReadBack) {
    std::vector<JournalEntry> entries = {{"yx.edb", true}, {"settings.ini", false}, {"music/sub/掌声 (2).mp3", true}};
    EXPECT_EQ(entries, parse_journal(journal_text(entries)));
    EXPECT_EQ(std::vector<JournalEntry>{}, parse_journal(journal_text({})));
}

TEST(RestoreJournal, AnythingButAWholeJournalIsNone) {
    std::string good = journal_text({{"yx.edb", true}, {"music/a.mp3", false}});
    const std::string cases[] = {
        "",
        good.substr(0, good.size() - 1),            // the end line cut short
        good.substr(0, good.find("end")),           // no end line: the write did not finish
        good + "new\tmusic/b.mp3\n",               // something after the end
        "lanxi board restore 2\nend\n",             // another version
        "lanxi board restore 1\nold\t../yx.edb\nend\n",
        "lanxi board restore 1\nnew\tC:/Windows/x.dll\nend\n",
        "lanxi board restore 1\nnew\tmusic/\nend\n",
        "lanxi board restore 1\nold yx.edb\nend\n",
        "lanxi board restore 1\nold\t\nend\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(std::nullopt, parse_journal(text));
    }
}

}  // namespace
