// The title proposed for a chosen effect file.
#include "editing/effect_file.h"

#include <gtest/gtest.h>

namespace {

// proposed_title keeps everything before the first dot, directory part included. So "a.b.mp3"
// gives "a", and a name with no dot gives an empty title rather than the whole name.
TEST(EffectFile, TheProposedTitleStopsAtTheFirstDot) {
    struct Case {
        const char* file_part;
        const char* title;
    } cases[] = {
        {"倒开水.mp3", "倒开水"},
        {"sub\\大雨.mp3", "sub\\大雨"},
        {"a.b.mp3", "a"},
        {"无扩展名", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_part);
        EXPECT_EQ(c.title, proposed_title(c.file_part));
    }
}

}  // namespace

namespace {

// Unlike proposed_title, file_title drops the folder after either separator and only the last
// extension. A dot in a folder name ("x.y") is ignored, and a name that is only a dot and
// extension (".mp3") is kept whole.
TEST(EffectFile, ADroppedFileIsTitledByItsNameWithoutTheExtension) {
    struct Case {
        const char* path;
        const char* title;
    } cases[] = {
        {"D:\\声音\\掌声.mp3", "掌声"},
        {"C:/下载/a.b.mp3", "a.b"},
        {"掌声 (2).wav", "掌声 (2)"},
        {"D:\\x.y\\无扩展名", "无扩展名"},
        {"D:\\.mp3", ".mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.title, file_title(c.path));
    }
}

// The " (n)" goes before the last extension. A name that is nothing but an extension is treated as
// having none, so the number follows it.
TEST(EffectFile, ACopyOfATakenNameIsNumberedBeforeTheExtension) {
    struct Case {
        const char* name;
        int number;
        const char* numbered;
    } cases[] = {
        {"掌声.mp3", 2, "掌声 (2).mp3"},
        {"a.b.ogg", 3, "a.b (3).ogg"},
        {"无扩展名", 2, "无扩展名 (2)"},
        {".mp3", 2, ".mp3 (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.numbered, numbered_file_name(c.name, c.number));
    }
}

}  // namespace
