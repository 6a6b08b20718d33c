// How a chosen path becomes a slot's file and its proposed title.
#include "editing/effect_file.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectFile, FilePartFollowsTheLastMusicFolderAndTheTitleStopsAtTheFirstDot) {
    struct Case {
        const char* path;
        const char* file_part;
        const char* title;
    } cases[] = {
        {"C:\\澜汐\\music\\倒开水.mp3", "倒开水.mp3", "倒开水"},
        {"C:\\澜汐\\music\\sub\\大雨.mp3", "sub\\大雨.mp3", "sub\\大雨"},
        {"C:\\澜汐\\Music\\大雨.mp3", "", ""},  // the search is case-sensitive
        {"C:\\music\\old\\music\\a.mp3", "a.mp3", "a"},
        {"C:\\澜汐\\music\\a.b.mp3", "a.b.mp3", "a"},
        {"C:\\澜汐\\music\\无扩展名", "无扩展名", ""},
        {"D:\\别处\\大雨.mp3", "", ""},
        {"C:\\澜汐\\music\\", "", ""},
        {"C:/澜汐/music/大雨.mp3", "", ""},  // only a backslash ends the folder name
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.file_part, effect_file_part(c.path));
        EXPECT_EQ(c.title, proposed_title(effect_file_part(c.path)));
    }
}

}  // namespace
