// The title proposed for a chosen effect file.
#include "editing/effect_file.h"

#include <gtest/gtest.h>

namespace {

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
