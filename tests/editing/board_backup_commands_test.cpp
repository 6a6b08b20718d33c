// "备份音效板…" and "恢复音效板…" on the running program: the board written out and read back through
// the dialogs, the window showing the restored board with its hotkeys and settings; a damaged
// archive refused; an interrupted restore undone when the program starts.
#include <gtest/gtest.h>

#include "audio/audio_engine.h"
#include "core/backup/restore_journal.h"
#include "core/platform/file_io.h"
#include "core/settings/settings_file.h"
#include "core/text/utf16.h"
#include "editing/board_backup_commands.h"
#include "editing/edit_effect.h"
#include "hotkeys/reload_slots.h"
#include "tests/hotkeys/slots_fixture.h"

namespace {

constexpr int ctrl = 1, F1 = 112;

class BoardBackupTest : public SlotsFixture {
protected:
    std::vector<FieldAssignments> initial_records() const override {
        return {effect(1, "大雨", one_second_file, ctrl, F1), effect(2, "雷声", two_seconds_file)};
    }
    void prepare_run_directory() override {
        SlotsFixture::prepare_run_directory();
        write_settings("[playback]\r\nvolume=80\r\n");
    }
    void write_settings(const std::string& text) const {
        write_file(settings_path(run_dir.path()), std::vector<uint8_t>(text.begin(), text.end()));
    }
    // The records as the user made them: a reload registers the hotkeys again under new identifiers.
    std::vector<StoredSlot> board() const {
        std::vector<StoredSlot> records = slots();
        for (StoredSlot& s : records) s.identifier = 0;
        return records;
    }
    // The board changed after its backup: another effect on slot 2, another volume.
    void change_the_board() {
        bool had_record = false;
        ASSERT_TRUE(store_effect(2, "换了", three_seconds_file, had_record));
        write_settings("[playback]\r\nvolume=20\r\n");
        reload_slots();
        ASSERT_EQ("换了", caption(2));
    }
    std::wstring archive() const { return run_dir.path() + L"\\备份\\板.zip"; }
};

TEST_F(BoardBackupTest, TheBoardIsBackedUpAndRestoredThroughTheDialogs) {
    CreateDirectoryW((run_dir.path() + L"\\备份").c_str(), nullptr);
    dialog_script.chosen_files.push_back(archive());
    backup_board(window->hwnd());
    ASSERT_EQ(2u, dialog_script.asked.size());
    EXPECT_EQ(AskedDialog::save_archive, dialog_script.asked[0].kind);
    EXPECT_EQ(run_dir.path(), dialog_script.asked[0].folder);
    EXPECT_EQ(L"音效板备份.zip", dialog_script.asked[0].proposed_name);
    EXPECT_EQ("音效板已备份到：板.zip", dialog_script.asked[1].text);
    ASSERT_TRUE(file_exists(archive()));

    change_the_board();
    dialog_script.asked.clear();
    dialog_script.chosen_files.push_back(archive());
    dialog_script.button_answers.push_back(IDYES);
    restore_board(window->hwnd());
    ASSERT_EQ(3u, dialog_script.asked.size());
    EXPECT_EQ(AskedDialog::open_archive, dialog_script.asked[0].kind);
    EXPECT_EQ(MB_YESNO, dialog_script.asked[1].style);
    EXPECT_EQ("音效板已恢复。", dialog_script.asked[2].text);
    EXPECT_EQ("雷声", caption(2));
    EXPECT_EQ("大雨(CTRL+F1键）", caption(1));
    EXPECT_FALSE(combination_free(ctrl, F1));  // the restored board's hotkey is in force
    EXPECT_EQ(80, window->value("滑块条1"));
    SendMessageW(window->control("音效2"), BM_CLICK, 0, 0);
    EXPECT_EQ(two_seconds_length, program().audio_engine->length());
}

TEST_F(BoardBackupTest, ADamagedArchiveOrANoChangesNothing) {
    std::wstring damaged = run_dir.path() + L"\\坏.zip";
    const char text[] = "PK not really an archive";
    write_file(damaged, std::span(reinterpret_cast<const uint8_t*>(text), sizeof text));
    std::vector<StoredSlot> before = board();

    dialog_script.chosen_files.push_back(damaged);
    dialog_script.button_answers.push_back(IDYES);
    restore_board(window->hwnd());
    ASSERT_EQ(3u, dialog_script.asked.size());
    EXPECT_EQ("此文件不是完整的音效板备份，音效板没有改动：坏.zip", dialog_script.asked[2].text);
    EXPECT_EQ(before, board());
    EXPECT_EQ("雷声", caption(2));
    EXPECT_FALSE(combination_free(ctrl, F1));  // released and registered again

    dialog_script.asked.clear();
    dialog_script.chosen_files.push_back(damaged);
    restore_board(window->hwnd());  // answered No
    EXPECT_EQ(2u, dialog_script.asked.size());
    EXPECT_EQ(before, board());
}

// The program was killed half-way through a restore: the store in place is the new one, the old one
// lies set aside, and the journal says so.
class InterruptedRestoreTest : public BoardBackupTest {
protected:
    void prepare_run_directory() override {
        BoardBackupTest::prepare_run_directory();
        CreateDirectoryW((run_dir.path() + L"\\restore.previous").c_str(), nullptr);
        MoveFileW(store_file().c_str(), (run_dir.path() + L"\\restore.previous\\yx.edb").c_str());
        ASSERT_TRUE(create_store(store_file(), store_password(), {effect(1, "半途", one_second_file)}));
        std::string journal = journal_text({{"yx.edb", true}, {"music/新.wav", false}});
        write_file(run_dir.path() + L"\\restore.journal", std::vector<uint8_t>(journal.begin(), journal.end()));
        write_file(music_folder() + L"\\新.wav", std::vector<uint8_t>(100, 1));
    }
};

TEST_F(InterruptedRestoreTest, TheOldBoardIsBackWhenTheProgramStarts) {
    EXPECT_EQ("大雨(CTRL+F1键）", caption(1));
    EXPECT_EQ("雷声", caption(2));
    EXPECT_FALSE(file_exists(run_dir.path() + L"\\restore.journal"));
    EXPECT_FALSE(directory_exists(run_dir.path() + L"\\restore.previous"));
    EXPECT_FALSE(file_exists(music_folder() + L"\\新.wav"));
}

}  // namespace
