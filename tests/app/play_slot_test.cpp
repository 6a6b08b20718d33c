// Playing from the main window, heard in the capture of what Wine played: a slot's effect on a
// click, stop and continue, the volume slider, the progress bar and its timer, the device list.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "audio/audio_engine.h"
#include "board/main_window.h"
#include "board/notice.h"
#include "board/play_slot.h"
#include "board/unplayable_marks.h"
#include "core/platform/file_io.h"
#include "core/store/effect_store.h"
#include "skin/controls/buttons.h"
#include "tests/common/alsa_capture.h"
#include "tests/common/message_pump.h"
#include "tests/common/program_fixture.h"
#include "tests/common/test_audio.h"
#include "tests/audio/fixture_files.h"
#include "tests/audio/wav_writer.h"
#include "tests/hotkeys/scripted_dialogs.h"

namespace {

constexpr double tone_hz = 440.0;
constexpr double chinese_tone_hz = 660.0;
constexpr double m4a_tone_hz = 698.0;

class PlaySlotTest : public ProgramFixture {
protected:
    // A store with slot 3 playing a long 440 Hz tone, slot 7 a short one under a Chinese name, and
    // nothing for slot 5; slot 9 names a missing file, slot 11 one that nothing decodes, slot 13 an
    // M4A file named as an MP3. The files lie in the run directory's "music".
    void prepare_run_directory() override {
        ProgramFixture::prepare_run_directory();
        WavSpec spec;
        write_file(music_folder() + L"\\tone.wav", tone_wav(spec, 4.0, tone_hz, 0.8));
        write_file(music_folder() + L"\\倒开水.wav", tone_wav(spec, 0.4, chinese_tone_hz, 0.8));
        write_file(music_folder() + L"\\坏文件.mp3", std::vector<uint8_t>(3000, 'x'));
        write_file(music_folder() + L"\\掌声.mp3", fixture_bytes("aac_44100_698hz.m4a"));
        auto record = [](int slot, const char* title, const char* file) {
            return FieldAssignments{{field::slot, StoredNumber(slot)}, {field::title, std::string(title)}, {field::file, std::string(file)}};
        };
        ASSERT_TRUE(create_store(store_file(), store_password(),
                                 {record(3, "长音", "tone.wav"), record(7, "倒开水", "倒开水.wav"), record(9, "不存在", "不存在.wav"),
                                  record(11, "坏文件", "坏文件.mp3"), record(13, "掌声", "掌声.mp3")}));
    }

    ScriptedDialogs dialogs;

    std::vector<float> hear_after(int ms, const std::function<void()>& action) {
        return hear(ms, [&] { action(); });
    }

    void click(const char* button) { SendMessageW(window->control(button), BM_CLICK, 0, 0); }
    void move_slider_to(int position) {
        window->set_value("滑块条1", position);
        // What a drag of the thumb reports to the window.
        SendMessageW(window->hwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                     reinterpret_cast<LPARAM>(window->control("滑块条1")));
    }
};

TEST_F(PlaySlotTest, ClickingAnEffectButtonPlaysItsSlotsFile) {
    auto heard = hear_after(600, [&] { click("音效3"); });
    EXPECT_NEAR(tone_hz, dominant_frequency(heard), 2.0);
    EXPECT_EQ(50u, window->timer_period("时钟1"));
}

TEST_F(PlaySlotTest, AChineseFileNamePlays) {
    auto heard = hear_after(600, [&] { play_slot(7); });
    EXPECT_NEAR(chinese_tone_hz, dominant_frequency(heard), 2.0);
}

TEST_F(PlaySlotTest, ASlotWithoutARecordPlaysNothingButStartsTheTimer) {
    auto heard = hear_after(300, [&] { play_slot(5); });
    EXPECT_TRUE(is_silent(heard));
    EXPECT_EQ(50u, window->timer_period("时钟1"));
}

TEST_F(PlaySlotTest, StopSilencesAndContinueResumes) {
    play_slot(3);
    auto stopped = hear_after(300, [&] { click("按钮4"); });
    // The last moments before the stop may still be in the device's queue.
    EXPECT_TRUE(is_silent(std::span(stopped).subspan(capture_frames(100))));
    auto resumed = hear_after(300, [&] { click("按钮3"); });
    EXPECT_NEAR(tone_hz, dominant_frequency(std::span(resumed).subspan(capture_frames(100))), 2.0);
}

TEST_F(PlaySlotTest, TheSliderSetsTheVolumeOfThisAndEveryLaterEffect) {
    move_slider_to(100);
    auto full = hear_after(500, [&] { play_slot(3); });
    auto half = hear_after(400, [&] { move_slider_to(50); });
    double full_rms = rms(std::span(full).subspan(capture_frames(200)));
    double half_rms = rms(std::span(half).subspan(capture_frames(150)));
    EXPECT_NEAR(0.5, half_rms / full_rms, 0.05);
    // A new effect starts at the slider's volume.
    auto next = hear_after(500, [&] { play_slot(3); });
    EXPECT_NEAR(half_rms, rms(std::span(next).subspan(capture_frames(200))), full_rms * 0.05);
}

TEST_F(PlaySlotTest, AnEffectSoundsAtTheSlidersVolumeFromItsFirstSample) {
    // The first 10 ms of sound: what the device was given before play_slot returned. The short
    // effect has died away by the end of each window, before the next starts.
    auto opening = [&](int position) {
        move_slider_to(position);
        auto heard = hear_after(700, [&] { play_slot(7); });
        size_t start = std::min(first_sound(heard), heard.size() - capture_frames(10));
        return rms(std::span(heard).subspan(start, capture_frames(10)));
    };
    double full = opening(100);
    EXPECT_NEAR(0.5, opening(50) / full, 0.03);
}

TEST_F(PlaySlotTest, TheProgressBarReachesItsEndAndTheTimerStops) {
    play_slot(7);  // 0.4 s: 70,560 bytes of decoded audio, 7 progress units
    ASSERT_TRUE(pump_messages_until([&] { return window->timer_period("时钟1") == 0; }, 5000));
    EXPECT_EQ(7, window->maximum("进度条1"));
    EXPECT_EQ(7, window->value("进度条1"));
}

TEST_F(PlaySlotTest, WithNoDeviceListedTheEffectPlaysOnTheDefaultDevice) {
    SendMessageW(window->control("组合框1"), CB_RESETCONTENT, 0, 0);
    auto heard = hear_after(500, [&] { play_slot(3); });
    EXPECT_NEAR(tone_hz, dominant_frequency(heard), 2.0);
}

TEST_F(PlaySlotTest, ASecondEffectCutsOffTheFirst) {
    play_slot(3);
    pump_messages_for(100);
    auto heard = hear_after(350, [&] { play_slot(7); });
    auto tail = std::span(heard).subspan(capture_frames(120), capture_frames(200));
    EXPECT_NEAR(chinese_tone_hz, dominant_frequency(tail), 2.0);
}

// A file that does not play is told in a notice, once in a row, never in a box that would hold the
// board up: the next good click plays at once, and the button stays marked, saying why, until its
// file changes on disk.
TEST_F(PlaySlotTest, AFileThatCannotPlayIsToldWithoutBlockingAndItsButtonMarked) {
    const std::string missing = "无法播放此音效文件：不存在.wav", undecodable = "无法播放此音效文件：坏文件.mp3";
    const int notices_before = notices_shown();
    auto heard = hear_after(300, [&] {
        click("音效9");
        click("音效9");
    });
    EXPECT_TRUE(is_silent(heard));
    EXPECT_EQ(missing, last_notice_text());
    EXPECT_EQ(notices_before + 1, notices_shown());
    EXPECT_EQ(missing + "（找不到此文件）", control_skins::button_warning(window->control("音效9")));

    click("音效11");
    heard = hear_after(500, [&] { click("音效3"); });
    EXPECT_NEAR(tone_hz, dominant_frequency(heard), 2.0);
    EXPECT_EQ(undecodable, last_notice_text());
    EXPECT_EQ(undecodable + "（无法解码此文件）", control_skins::button_warning(window->control("音效11")));
    EXPECT_TRUE(control_skins::button_warning(window->control("音效3")).empty());
    EXPECT_TRUE(dialogs.asked.empty());

    // No longer in a row: told again.
    click("音效11");
    EXPECT_EQ(notices_before + 3, notices_shown());

    // The missing file arrives: the mark goes by itself, and the click plays it.
    write_file(music_folder() + L"\\不存在.wav", tone_wav(WavSpec{}, 1.0, tone_hz, 0.8));
    check_unplayable_marks();
    EXPECT_TRUE(control_skins::button_warning(window->control("音效9")).empty());
    EXPECT_FALSE(control_skins::button_warning(window->control("音效11")).empty());
    heard = hear_after(500, [&] { click("音效9"); });
    EXPECT_NEAR(tone_hz, dominant_frequency(heard), 2.0);
}

TEST_F(PlaySlotTest, AnM4aFileNamedAsAnMp3PlaysFromItsButton) {
    // Room for a first play of the codec framework on a busy machine.
    auto heard = hear_after(1500, [&] { click("音效13"); });
    EXPECT_NEAR(m4a_tone_hz, dominant_frequency(heard), 3.0);
    EXPECT_TRUE(dialogs.asked.empty());
}

}  // namespace
