// Bringing a file from elsewhere into the effect folder when the copy fails part way or cannot start:
// a full disk and a folder that refuses writing, as real ones fail (a small volume, the immutable
// attribute, from the Linux side under Wine). Nothing of the copy stays, the failure says which, and
// "添加音效" tells the user why.
#include <gtest/gtest.h>

#include "core/platform/file_io.h"
#include "core/text/utf16.h"
#include "editing/current_slot.h"
#include "editing/edit_effect.h"
#include "editing/effect_import.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/temp_dir.h"
#include "tests/common/unix_side.h"
#include "tests/hotkeys/slots_fixture.h"

namespace {

class EffectImportTest : public SlotsFixture {
protected:
    void SetUp() override {
        SlotsFixture::SetUp();
        big = elsewhere.file(L"长音.wav");
        write_file(big, tone_wav(WavSpec{}, 12, 440));  // 2 MB: more than the small volume holds
    }
    TempDir elsewhere, folder;
    std::wstring big;
};

TEST_F(EffectImportTest, ACopyThatFailsLeavesNothingAndSaysWhy) {
    const std::wstring full = folder.file(L"满"), locked = folder.file(L"锁");
    CreateDirectoryW(full.c_str(), nullptr);
    CreateDirectoryW(locked.c_str(), nullptr);
    SmallVolume small(full, 1 << 20);
    UnwritableFolder unwritable(locked);
    if (!small.active() || !unwritable.active()) GTEST_SKIP() << "needs root under Wine to mount a volume and lock a folder";
    struct Case {
        const wchar_t* what;
        std::wstring folder;
        WriteFailure failure;
        const char* text;
    } cases[] = {{L"a full disk", full, WriteFailure::disk_full, "磁盘已满，未能复制：长音.wav"},
                 {L"a folder that refuses writing", locked, WriteFailure::not_writable, "文件夹不可写，未能复制：长音.wav"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.what));
        ImportedEffect imported = import_effect(c.folder, big);
        EXPECT_FALSE(imported.file_part.has_value());
        EXPECT_EQ(c.failure, imported.failure);
        EXPECT_EQ(c.text, import_failure_text(imported, big));
        EXPECT_TRUE(files_below(c.folder).empty());
    }
}

TEST_F(EffectImportTest, AddingAnEffectThatCannotBeCopiedSaysWhy) {
    SmallVolume small(music_folder(), 1 << 20);
    if (!small.active()) GTEST_SKIP() << "needs root under Wine to mount a volume";
    current_slot = 5;  // no record: "添加失败"
    dialog_script.chosen_files.push_back(big);
    dialog_script.entered_texts.push_back("长音");
    add_effect();
    ASSERT_FALSE(dialog_script.asked.empty());
    EXPECT_EQ("添加失败\n磁盘已满，未能复制：长音.wav", dialog_script.asked.back().text);
    EXPECT_TRUE(files_below(music_folder()).empty());
    EXPECT_EQ("", caption(5));
}

}  // namespace
