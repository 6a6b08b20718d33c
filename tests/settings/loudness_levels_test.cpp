// loudness.ini: a level stored under an effect's path reads back with its file's stamp; anything
// damaged reads as not measured.
#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/loudness_levels.h"

namespace {

TEST(LoudnessLevels, AStoredLevelReadsBackUnderItsPathAndKeepsTheRest) {
    IniDocument doc = IniDocument::parse("; measured by the program\r\n[other]\r\nkept=1\r\n");
    // The first pair is the file's stamp, stored as size and time, followed by the integrated
    // level and the sample peak. The path becomes the section name, brackets and backslash
    // included.
    const StoredLevel clap{{52344, 133543210000000000}, -18.25, 0.891};
    const StoredLevel rain{{1, 2}, -31.5, 0.0625};
    write_level(doc, "掌声.mp3", clap);
    write_level(doc, "sub\\大雨 [2].wav", rain);
    IniDocument again = IniDocument::parse(doc.text());
    EXPECT_EQ(clap, read_level(again, "掌声.mp3"));
    EXPECT_EQ(rain, read_level(again, "sub\\大雨 [2].wav"));
    EXPECT_EQ(rain, read_level(again, "SUB\\大雨 [2].WAV"));  // Windows names ignore case
    EXPECT_EQ(std::nullopt, read_level(again, "雷声.mp3"));
    EXPECT_EQ("1", again.get("other", "kept"));

    StoredLevel measured_again{{52345, 133543210000000001}, -17.0, 0.5};
    // Measuring the same path again replaces all four values and does not add a second entry.
    write_level(again, "掌声.mp3", measured_again);
    EXPECT_EQ(measured_again, read_level(IniDocument::parse(again.text()), "掌声.mp3"));
}

TEST(LoudnessLevels, ADamagedEntryIsNotMeasured) {
    // All four keys must be present and readable. A non-number, a negative size or peak, NaN,
    // infinity, -999 LUFS, an overflowing time or text after a number each turns the whole entry
    // into "not measured".
    const char* cases[] = {
        "size=10\ntime=20\nlufs=-20\n",                     // no peak
        "size=10\ntime=20\nlufs=loud\npeak=0.5\n",
        "size=-10\ntime=20\nlufs=-20\npeak=0.5\n",
        "size=10\ntime=20\nlufs=-20\npeak=-0.5\n",
        "size=10\ntime=20\nlufs=nan\npeak=0.5\n",
        "size=10\ntime=20\nlufs=-20\npeak=inf\n",
        "size=10\ntime=20\nlufs=-999\npeak=0.5\n",
        "size=10\ntime=99999999999999999999999\nlufs=-20\npeak=0.5\n",
        "size=10 \ntime=20\nlufs=-20 dB\npeak=0.5\n",
    };
    for (const char* entry : cases) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(std::nullopt, read_level(IniDocument::parse(std::string("[a.wav]\n") + entry), "a.wav"));
    }
    // The same entry with every value good does read.
    EXPECT_TRUE(read_level(IniDocument::parse("[a.wav]\nsize=10\ntime=20\nlufs=-20\npeak=0.5\n"), "a.wav"));
}

TEST(LoudnessLevels, ALevelThatWouldNotReadBackIsNotWrittenAndTheOneBeforeIsKept) {
    const StoredLevel kept{{10, 20}, -20, 0.5};
    const StoredLevel cases[] = {
        {{11, 21}, INFINITY, 0.5}, {{11, 21}, -INFINITY, 0.5}, {{11, 21}, NAN, 0.5},  {{11, 21}, -999, 0.5},
        {{11, 21}, -20, INFINITY}, {{11, 21}, -20, NAN},       {{11, 21}, -20, -0.5},
    };
    for (const StoredLevel& level : cases) {
        SCOPED_TRACE(testing::Message() << level.integrated << " LUFS, peak " << level.sample_peak);
        IniDocument doc;
        ASSERT_TRUE(write_level(doc, "a.wav", kept));
        std::string before = doc.text();
        // Writing a non-finite or out-of-range level returns false and changes nothing, so the
        // earlier measurement still reads back.
        EXPECT_FALSE(write_level(doc, "a.wav", level));
        EXPECT_EQ(before, doc.text());
        EXPECT_EQ(kept, read_level(IniDocument::parse(doc.text()), "a.wav"));
    }
}

TEST(LoudnessLevels, ANameThatCannotStandAsASectionIsNotStored) {
    // Empty names, names with leading or trailing spaces, and names with a line break are refused:
    // nothing is written and nothing reads back.
    for (const char* name : {"", " lead.wav", "trail.wav ", "two\nlines.wav"}) {
        IniDocument doc;
        EXPECT_FALSE(write_level(doc, name, StoredLevel{{1, 2}, -20, 0.5}));
        EXPECT_EQ("", doc.text());
        EXPECT_EQ(std::nullopt, read_level(doc, name));
    }
}

}  // namespace
