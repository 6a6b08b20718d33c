// settings.ini at start: what it holds is in force (device by name, volume, loops), a damaged file
// gives the defaults and the program plays, and a change of device or volume is written back. A
// change that cannot be written stays in force and is told once, in a notice that says why.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "audio/audio_engine.h"
#include "board/live_settings.h"
#include "board/notice.h"
#include "board/play_slot.h"
#include "core/platform/durable_write.h"
#include "core/platform/file_io.h"
#include "core/settings/ini_document.h"
#include "core/settings/playback_settings.h"
#include "core/settings/settings_file.h"
#include "core/store/effect_store.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/program_fixture.h"
#include "tests/common/test_audio.h"
#include "tests/settings/full_device.h"

namespace {

// The last device the engine lists: with the harness's second device it is not the first one.
std::string last_device() { return engine().device_name(engine().device_count()); }

// Each subclass sets settings_text before calling this class's prepare_run_directory, because that
// method writes it as settings.ini before the program starts; if it is left unset, an empty
// settings file is written.
class LiveSettingsTest : public ProgramFixture {
protected:
    void prepare_run_directory() override {
        ProgramFixture::prepare_run_directory();
        // The effect on slot 3 is a half-second tone, so the tests can tell one play from a loop
        // by how long it sounds.
        write_file(music_folder() + L"\\short.wav", tone_wav(WavSpec{}, 0.5, 500, 0.5));
        ASSERT_TRUE(create_store(store_file(), store_password(),
                                 {{{field::slot, StoredNumber(3)}, {field::title, std::string("短")}, {field::file, std::string("short.wav")}}}));
        // The text is written byte for byte, so any zero bytes or stray bytes in settings_text
        // reach the file unchanged.
        write_file(settings_file(), std::vector<uint8_t>(settings_text.begin(), settings_text.end()));
    }
    // The engine is stopped first so no effect, such as slot 3's loop, is still playing when the
    // base fixture tears down.
    void TearDown() override {
        engine().stop();
        ProgramFixture::TearDown();
    }
    std::wstring settings_file() const { return settings_path(run_dir.path()); }
    // Reads the file on disk now, not what the program holds, so tests can compare what was saved
    // with what is in force.
    PlaybackSettings written() const { return read_playback(load_settings(settings_file())); }

    std::string settings_text;
};

class RememberedSettings : public LiveSettingsTest {
protected:
    void prepare_run_directory() override {
        // The last device is used so that only a start that really read the name can select it;
        // the comment line and the unknown key future must survive the rewrite checked at the end
        // of the test.
        settings_text = "; kept\r\n[playback]\r\ndevice=" + last_device() + "\r\nvolume=30\r\nfuture=1\r\n[slot.3]\r\nloop=1\r\n";
        LiveSettingsTest::prepare_run_directory();
    }
};

TEST_F(RememberedSettings, AreInForceAfterAStartAndChangesAreWrittenBack) {
    EXPECT_EQ(window->value("滑块条1"), 30);
    // The combo's selected index is mapped through its item value to an engine device number, and
    // then to a name.
    int item = window->value("组合框1");
    ASSERT_GE(item, 0);
    EXPECT_EQ(engine().device_name(static_cast<int>(window->item_value("组合框1", item))), last_device());

    play_slot(3);  // half a second, set to loop
    // After 1.2 s, a half-second effect played once would have ended, so a sound still playing
    // shows that the loop from settings.ini is in force.
    Sleep(1200);
    EXPECT_TRUE(engine().is_sounding());

    window->set_value("滑块条1", 64);
    // Setting the slider's value alone is not enough; the save follows the WM_HSCROLL with
    // TB_THUMBPOSITION, which ends a move.
    SendMessageW(window->hwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 64), reinterpret_cast<LPARAM>(window->control("滑块条1")));
    window->set_value("组合框1", 0);
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window->control("组合框1")), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window->control("组合框1")));
    PlaybackSettings s = written();
    EXPECT_EQ(s.volume, 64);
    // Item 0 carries device 1, since item i holds device i + 1.
    EXPECT_EQ(s.device, engine().device_name(1));
    IniDocument doc = load_settings(settings_file());
    EXPECT_EQ(doc.get("playback", "future"), "1");
    EXPECT_TRUE(read_slot_loop(doc, 3));
}

class DamagedSettings : public LiveSettingsTest {
protected:
    void prepare_run_directory() override {
        // None of these values can be used, and 4096 zero bytes follow them; the test expects the
        // defaults: slider 50, first device, one play with no loop.
        settings_text = std::string("[playback]\r\nvolume=\xff\xfe\x01\r\ndevice=no such device\r\nfade_out_ms=99999\r\n[slot.3]\r\nloop=maybe\r\n") +
                        std::string(4096, '\0');
        LiveSettingsTest::prepare_run_directory();
    }
};

TEST_F(DamagedSettings, GiveTheDefaultsAndTheProgramPlays) {
    EXPECT_EQ(window->value("滑块条1"), 50);
    EXPECT_EQ(window->value("组合框1"), 0);
    auto heard = hear(800, [] { play_slot(3); });
    EXPECT_NEAR(sounding_seconds(heard), 0.5, 0.06);  // once: no loop, no fade
}

class UnsavedSettings : public LiveSettingsTest {
protected:
    void prepare_run_directory() override {
        settings_text = small_file;
        LiveSettingsTest::prepare_run_directory();
    }
    // The volume slider moved and let go, as the user does.
    void move_slider(int level) {
        window->set_value("滑块条1", level);
        SendMessageW(window->hwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, level), reinterpret_cast<LPARAM>(window->control("滑块条1")));
    }
    std::string file_text() const {
        auto bytes = read_file(settings_file());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    // A directory created at this path makes the save fail, and its failure is reported as a
    // folder that cannot be written.
    std::wstring temporary() const { return temporary_path_of(settings_file()); }

    const std::string small_file = "[playback]\r\nvolume=30\r\n";
};

TEST_F(UnsavedSettings, AreToldOnceStayInForceAndAreToldAgainAfterASaveThatWorked) {
    const std::string unsaved = "设置无法保存：settings.ini（文件夹不可写）";
    ASSERT_TRUE(CreateDirectoryW(temporary().c_str(), nullptr));  // no file can be made in its place
    // Clearing the notice first means last_notice_text shows only what the next change reports.
    show_notice("");
    move_slider(64);
    EXPECT_EQ(last_notice_text(), unsaved);
    show_notice("");
    move_slider(65);
    // Three more kinds of change (volume, slot loop, playback) all fail without a new notice, yet
    // each stays in force for the run.
    set_slot_loops(3, true);
    PlaybackSettings playback = remembered_playback();
    playback.overlap = true;
    change_playback(playback);
    EXPECT_EQ(last_notice_text(), "") << "a run of failing saves is told once";
    EXPECT_EQ(file_text(), small_file);
    EXPECT_EQ(remembered_playback().volume, 65) << "in force for the run";
    EXPECT_TRUE(remembered_playback().overlap);
    EXPECT_TRUE(slot_loops(3));

    ASSERT_TRUE(RemoveDirectoryW(temporary().c_str()));
    // With the directory gone, this save works and carries every change held since the failures.
    move_slider(66);
    EXPECT_EQ(last_notice_text(), "");
    PlaybackSettings saved = written();
    EXPECT_EQ(saved.volume, 66);
    EXPECT_TRUE(saved.overlap) << "every change kept meanwhile is written with the next save";
    EXPECT_TRUE(read_slot_loop(load_settings(settings_file()), 3));

    ASSERT_TRUE(CreateDirectoryW(temporary().c_str(), nullptr));
    move_slider(67);
    EXPECT_EQ(last_notice_text(), unsaved) << "a save that worked makes the next failure told";
    ASSERT_TRUE(RemoveDirectoryW(temporary().c_str()));
    move_slider(68);
    EXPECT_EQ(written().volume, 68);
}

TEST_F(UnsavedSettings, TheNoticeSaysWhatFailed) {
    // The size of the file in the report: one change takes it past what a start reads.
    const std::string nearly_full = small_file + std::string(1048520 - small_file.size() - 2, ';') + "\r\n";
    int level = 40;
    move_slider(++level);  // a save that works: whatever failed before in this process is told again
    ASSERT_EQ(written().volume, level);
    {
        SCOPED_TRACE("a file that a change would make too large");
        write_file(settings_file(), std::vector<uint8_t>(nearly_full.begin(), nearly_full.end()));
        // Reloaded so the program holds the near-full text; one more change then makes the file
        // too large.
        reload_live_settings(*window);
        show_notice("");
        move_slider(++level);
        EXPECT_EQ(last_notice_text(), "设置无法保存：settings.ini（文件过大）");
        EXPECT_EQ(file_text(), nearly_full);
        write_file(settings_file(), std::vector<uint8_t>(small_file.begin(), small_file.end()));
        // Putting back the small file and saving once resets the once-only rule, so the full-disk
        // case below is reported again.
        reload_live_settings(*window);
        move_slider(++level);
        ASSERT_EQ(written().volume, level);
    }
    {
        SCOPED_TRACE("a full disk");
        FullDeviceLink full_disk(temporary());
        // The case is skipped where the link to /dev/full could not be made.
        if (!full_disk.made()) GTEST_SKIP() << "no Linux /dev/full to write to";
        const std::string before = file_text();
        show_notice("");
        move_slider(++level);
        EXPECT_EQ(last_notice_text(), "设置无法保存：settings.ini（磁盘已满）");
        EXPECT_EQ(file_text(), before);
    }
}

}  // namespace
