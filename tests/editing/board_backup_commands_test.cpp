// "备份音效板…" and "恢复音效板…" on the running program: the board written out and read back through
// the dialogs, the window showing exactly what a start on the restored board shows (every caption,
// hotkey and setting, heard and checked on pages 1, 4 and 6); a restore that stages off the window's
// thread while effects play, and leaves nothing behind once it is done; a damaged archive refused;
// failing folders that say what failed; an interrupted restore undone when the program starts.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <sstream>

#include "audio/audio_engine.h"
#include "board/board_names.h"
#include "board/live_settings.h"
#include "board/notice.h"
#include "core/backup/board_restore.h"
#include "core/backup/restore_journal.h"
#include "core/platform/file_io.h"
#include "core/settings/settings_file.h"
#include "core/text/utf16.h"
#include "editing/board_backup_commands.h"
#include "editing/edit_effect.h"
#include "hotkeys/reload_slots.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/test_audio.h"
#include "tests/common/unix_side.h"
#include "tests/hotkeys/slots_fixture.h"

namespace {

constexpr int ctrl = 1, shift = 2, F1 = 112, F3 = 114, F8 = 119;
constexpr unsigned kRestoreTimeoutMs = 60000;
constexpr int kHearMs = 600;

// The pitch of what was played, without the silences of a device starved by a busy machine.
double pitch_of(const std::vector<float>& heard) { return dominant_frequency(sounding_blocks(heard)); }

// What the window shows and holds of a board: every slot's caption, which of the combinations in
// play are registered, the device chosen, the volume, the settings in force and the loop marks.
struct ShownBoard {
    std::map<int, std::string> captions;
    std::map<std::pair<int, int>, bool> registered;
    int device_item = -1, volume = 0;
    PlaybackSettings playback;
    std::map<int, bool> loops;
    bool operator==(const ShownBoard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShownBoard& b) {
    for (const auto& [slot, caption] : b.captions)
        if (!caption.empty()) out << slot << "=" << caption << " ";
    for (const auto& [combination, held] : b.registered) out << "[" << combination.first << "+" << combination.second << (held ? " held] " : " free] ");
    out << "device " << b.device_item << " volume " << b.volume << " fade " << b.playback.fade_out_ms << " overlap "
        << b.playback.overlap << " monitor '" << b.playback.monitor << "' loops";
    for (const auto& [slot, loop] : b.loops)
        if (loop) out << " " << slot;
    return out;
}

class BoardBackupTest : public SlotsFixture {
protected:
    std::vector<FieldAssignments> initial_records() const override {
        return {effect(1, "大雨", one_second_file, ctrl, F1), effect(2, "雷声", two_seconds_file),
                effect(65, "页四", three_seconds_file, shift, F3)};
    }
    void prepare_run_directory() override {
        SlotsFixture::prepare_run_directory();
        write_settings("[playback]\r\nvolume=80\r\nfade_out_ms=300\r\n[slot.2]\r\nloop=1\r\n");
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
    // The board changed as a host changes it after a backup: effects on the empty buttons of page
    // 6 and page 4, one with F8, the stop button titled, loop marks and the fade changed.
    void fill_empty_buttons() {
        bool had_record = false;
        for (int s = 101; s <= 119; ++s) ASSERT_TRUE(store_effect(s, "t_wav_" + std::to_string(s), one_second_file, had_record));
        for (int s = 61; s <= 64; ++s) ASSERT_TRUE(store_effect(s, "四" + std::to_string(s), two_seconds_file, had_record));
        ASSERT_TRUE(store_effect(slot::stop, "停下", one_second_file, had_record));
        store->open_store(store_file(), store_password());
        ASSERT_TRUE(store->find_record(field_equals(field::slot, 110)));
        ASSERT_TRUE(store->modify_record({{field::modifier, StoredNumber(0)}, {field::key, StoredNumber(F8)}}));
        store->close_store();
        write_settings("[playback]\r\nvolume=35\r\nfade_out_ms=0\r\n[slot.101]\r\nloop=1\r\n");
        reload_slots();
        ASSERT_EQ("t_wav_110(F8键）", caption(110));
        ASSERT_FALSE(combination_free(0, F8));
    }
    std::wstring archive() const { return run_dir.path() + L"\\备份\\板.zip"; }

    void back_up_to(const std::wstring& archive_path) {
        dialog_script.asked.clear();
        dialog_script.chosen_files.push_back(archive_path);
        backup_board(window->hwnd());
    }
    // Restores through the menu's command, answering Yes, and waits for the restore to end.
    void restore_from(const std::wstring& archive_path) {
        dialog_script.asked.clear();
        dialog_script.chosen_files.push_back(archive_path);
        dialog_script.button_answers.push_back(IDYES);
        restore_board(window->hwnd());
        ASSERT_TRUE(wait_for_restore(kRestoreTimeoutMs));
    }
    std::string last_message() const { return dialog_script.asked.empty() ? "" : dialog_script.asked.back().text; }

    ShownBoard shown_board() const {
        ShownBoard b;
        for (int s = slot::first_effect; s <= slot::last; ++s)
            if (!caption_target(s).empty()) b.captions[s] = caption(s);
        for (auto combination : {std::pair{ctrl, F1}, std::pair{shift, F3}, std::pair{0, F8}})
            b.registered[combination] = !combination_free(combination.first, combination.second);
        b.device_item = window->value(control::device_list);
        b.volume = window->value(control::volume_slider);
        b.playback = remembered_playback();
        for (int s : {1, 2, 101}) b.loops[s] = slot_loops(s);
        return b;
    }
};

TEST_F(BoardBackupTest, TheBoardIsBackedUpAndRestoredThroughTheDialogs) {
    CreateDirectoryW((run_dir.path() + L"\\备份").c_str(), nullptr);
    back_up_to(archive());
    ASSERT_EQ(2u, dialog_script.asked.size());
    EXPECT_EQ(AskedDialog::save_archive, dialog_script.asked[0].kind);
    EXPECT_EQ(run_dir.path(), dialog_script.asked[0].folder);
    EXPECT_EQ(L"音效板备份.zip", dialog_script.asked[0].proposed_name);
    EXPECT_EQ("音效板已备份到：板.zip", dialog_script.asked[1].text);
    ASSERT_TRUE(file_exists(archive()));

    change_the_board();
    restore_from(archive());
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

// A host's restore: everything changed after the backup goes, on every page and button; the window
// is then exactly what a start on the restored board shows, heard and pressed.
TEST_F(BoardBackupTest, ARestoredBoardIsExactlyWhatAStartOnItShows) {
    CreateDirectoryW((run_dir.path() + L"\\备份").c_str(), nullptr);
    back_up_to(archive());
    fill_empty_buttons();

    restore_from(archive());
    EXPECT_EQ("音效板已恢复。", last_message());
    const ShownBoard restored = shown_board();
    EXPECT_EQ("", caption(110));  // page 6: no record any more
    EXPECT_EQ("", caption(61));   // page 4
    EXPECT_EQ("页四(SHIFT+F3键）", caption(65));
    EXPECT_EQ("停止", caption(slot::stop));
    EXPECT_TRUE(combination_free(0, F8));
    EXPECT_FALSE(combination_free(shift, F3));
    EXPECT_TRUE(slot_loops(2));
    EXPECT_FALSE(slot_loops(101));
    EXPECT_EQ(300, remembered_playback().fade_out_ms);

    // Clicks and hotkeys, heard: a button of the old board plays nothing, the restored ones play.
    EXPECT_TRUE(is_silent(hear(400, [&] { SendMessageW(window->control("音效110"), BM_CLICK, 0, 0); })));
    EXPECT_TRUE(is_silent(hear(400, [&] { press_and_settle({VK_F8}); })));
    EXPECT_NEAR(one_second_hz, pitch_of(hear(kHearMs, [&] { press_and_settle({VK_CONTROL, VK_F1}); })), 2.0);
    EXPECT_NEAR(three_seconds_hz, pitch_of(hear(kHearMs, [&] { press_and_settle({VK_SHIFT, VK_F3}); })), 2.0);
    engine().stop();

    restart();
    EXPECT_EQ(shown_board(), restored);
}

TEST_F(BoardBackupTest, RestoredSettingsAreInForceAtOnceTheFirstDeviceForNoneNamed) {
    if (window->item_count(control::device_list) < 2) GTEST_SKIP() << "needs a second output device (the harness's monitor)";
    CreateDirectoryW((run_dir.path() + L"\\备份").c_str(), nullptr);
    write_settings("[playback]\r\ndevice=\r\nvolume=60\r\noverlap=1\r\n[slot.1]\r\nloop=1\r\n");
    restart();
    back_up_to(archive());
    // The host chooses the second device and changes the rest.
    window->set_value(control::device_list, 1);
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(window->control(control::device_list)));
    PlaybackSettings changed = remembered_playback();
    changed.overlap = false;
    changed.fade_out_ms = 500;
    change_playback(changed);
    set_slot_loops(1, false);
    ASSERT_EQ(1, window->value(control::device_list));

    restore_from(archive());
    const ShownBoard restored = shown_board();
    EXPECT_EQ(0, restored.device_item);
    EXPECT_EQ(60, restored.volume);
    EXPECT_TRUE(restored.playback.overlap);
    EXPECT_EQ(0, restored.playback.fade_out_ms);
    EXPECT_TRUE(restored.loops.at(1));
    // Played on the first device: the default capture hears it.
    EXPECT_NEAR(one_second_hz, pitch_of(hear(kHearMs, [&] { SendMessageW(window->control("音效1"), BM_CLICK, 0, 0); })), 2.0);
    engine().stop();
    restart();
    EXPECT_EQ(shown_board(), restored);
}

TEST_F(BoardBackupTest, ARestoreDuringPlaybackLeavesNothingBehind) {
    CreateDirectoryW((run_dir.path() + L"\\备份").c_str(), nullptr);
    back_up_to(archive());
    SendMessageW(window->control("音效1"), BM_CLICK, 0, 0);  // its file is open while it sounds
    ASSERT_TRUE(engine().is_sounding());
    restore_from(archive());
    EXPECT_EQ("音效板已恢复。", last_message());
    EXPECT_FALSE(directory_exists(run_dir.path() + L"\\restore.previous"));
    EXPECT_FALSE(directory_exists(run_dir.path() + L"\\restore.staged"));
    EXPECT_FALSE(file_exists(run_dir.path() + L"\\restore.journal"));
    EXPECT_FALSE(engine().is_sounding());  // as at a start: nothing of the old board plays on
}

// The staging holds on its first staged file until the test lets it go: meanwhile the window
// answers, effects play and the progress shows.
std::atomic<bool> staging_held{false};
HANDLE staging_gate = nullptr;
void hold_staging(const std::wstring&) {
    staging_held = true;
    WaitForSingleObject(staging_gate, 30000);
}

TEST_F(BoardBackupTest, ARestoreStagesOffTheWindowsThreadWhileEffectsPlay) {
    CreateDirectoryW((run_dir.path() + L"\\备份").c_str(), nullptr);
    back_up_to(archive());
    change_the_board();
    staging_gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    set_staged_flush_hook(hold_staging);
    dialog_script.chosen_files.push_back(archive());
    dialog_script.button_answers.push_back(IDYES);
    restore_board(window->hwnd());
    for (int waited = 0; !staging_held && waited < 30000; waited += 5) Sleep(5);
    ASSERT_TRUE(staging_held) << last_message();
    EXPECT_TRUE(restore_under_way());
    EXPECT_EQ(0u, last_notice_text().find("正在恢复音效板"));
    EXPECT_NEAR(one_second_hz, pitch_of(hear(kHearMs, [&] { SendMessageW(window->control("音效1"), BM_CLICK, 0, 0); })), 2.0);
    EXPECT_EQ("换了", caption(2));  // the board is untouched until the staging is done
    SetEvent(staging_gate);
    EXPECT_TRUE(wait_for_restore(kRestoreTimeoutMs));
    set_staged_flush_hook(nullptr);
    CloseHandle(staging_gate);
    EXPECT_EQ("音效板已恢复。", last_message());
    EXPECT_EQ("雷声", caption(2));
}

TEST_F(BoardBackupTest, ADamagedArchiveOrANoChangesNothing) {
    std::wstring damaged = run_dir.path() + L"\\坏.zip";
    const char text[] = "PK not really an archive";
    write_file(damaged, std::span(reinterpret_cast<const uint8_t*>(text), sizeof text));
    std::vector<StoredSlot> before = board();

    restore_from(damaged);
    ASSERT_EQ(3u, dialog_script.asked.size());
    EXPECT_EQ("此文件不是完整的音效板备份，音效板没有改动：坏.zip", dialog_script.asked[2].text);
    EXPECT_EQ(before, board());
    EXPECT_EQ("雷声", caption(2));
    EXPECT_FALSE(combination_free(ctrl, F1));

    dialog_script.asked.clear();
    dialog_script.chosen_files.push_back(damaged);
    restore_board(window->hwnd());  // answered No
    EXPECT_EQ(2u, dialog_script.asked.size());
    EXPECT_FALSE(restore_under_way());
    EXPECT_EQ(before, board());
}

// A folder that cannot take the archive says why, and leaves no half-written archive; a good archive
// the board's folder cannot take is not called bad.
TEST_F(BoardBackupTest, EveryFailingFolderSaysWhatFailed) {
    const std::wstring full = run_dir.path() + L"\\满", locked = run_dir.path() + L"\\锁";
    CreateDirectoryW(full.c_str(), nullptr);
    CreateDirectoryW(locked.c_str(), nullptr);
    write_file(music_folder() + L"\\" + to_utf16(two_seconds_file), tone_wav(WavSpec{}, 12, two_seconds_hz));  // 2 MB
    SmallVolume small(full, 1 << 20);
    UnwritableFolder unwritable(locked);
    if (!small.active() || !unwritable.active()) GTEST_SKIP() << "needs root under Wine to mount a volume and lock a folder";

    back_up_to(full + L"\\板.zip");
    EXPECT_EQ("备份失败，未能写出：板.zip\n磁盘已满。", last_message());
    EXPECT_TRUE(files_below(full).empty());
    back_up_to(locked + L"\\板.zip");
    EXPECT_EQ("备份失败，未能写出：板.zip\n文件夹不可写。", last_message());

    CreateDirectoryW((run_dir.path() + L"\\备份").c_str(), nullptr);
    back_up_to(archive());
    ASSERT_EQ("音效板已备份到：板.zip", last_message());
    std::vector<StoredSlot> before = board();
    {
        UnwritableFolder run_folder(run_dir.path());
        restore_from(archive());
    }
    EXPECT_EQ("程序所在的文件夹不可写，音效板没有改动：板.zip", last_message());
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
