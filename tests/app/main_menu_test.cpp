// The main menu and the context menu's loop on a real main window: the caption's 主菜单 button pops the
// menu up under it, every choice is in force at once and written to settings.ini (unknown keys
// kept), the checks follow the choices; the volume is written when a slider move ends; the
// progress bar tells the time left.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "audio/audio_engine.h"
#include "board/live_settings.h"
#include "board/main_menu.h"
#include "board/play_slot.h"
#include "board/program.h"
#include "core/forms/popup_menu.h"
#include "core/platform/file_io.h"
#include "core/settings/playback_settings.h"
#include "core/settings/settings_file.h"
#include "core/store/effect_store.h"
#include "editing/current_slot.h"
#include "skin/controls/progress.h"
#include "skin/window/skin_engine.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/alsa_capture.h"
#include "tests/common/dialog_driver.h"
#include "tests/common/program_fixture.h"
#include "tests/common/test_audio.h"

namespace {

std::string last_device() { return engine().device_name(engine().device_count()); }

// Slot 3 holds a 0.5 s tone and slot 4 a 12 s one; settings.ini starts with an unknown key and an
// unknown section that every save must keep.
class MainMenuTest : public ProgramFixture {
protected:
    void prepare_run_directory() override {
        ProgramFixture::prepare_run_directory();
        write_file(music_folder() + L"\\short.wav", tone_wav(WavSpec{}, 0.5, 500, 0.5));
        write_file(music_folder() + L"\\long.wav", tone_wav(WavSpec{}, 12, 440, 0.5));
        ASSERT_TRUE(create_store(store_file(), store_password(),
                                 {{{field::slot, StoredNumber(3)}, {field::title, std::string("短")}, {field::file, std::string("short.wav")}},
                                  {{field::slot, StoredNumber(4)}, {field::title, std::string("长")}, {field::file, std::string("long.wav")}}}));
        const std::string text = "[playback]\r\nfuture=kept\r\n[other]\r\nx=1\r\n";
        write_file(settings_file(), std::vector<uint8_t>(text.begin(), text.end()));
    }
    void TearDown() override {
        // Playback is set back to its defaults before the base teardown, so choices made in one
        // test are not left in force.
        change_playback(PlaybackSettings{});
        ProgramFixture::TearDown();
    }
    std::wstring settings_file() const { return settings_path(run_dir.path()); }
    PlaybackSettings written() const { return read_playback(load_settings(settings_file())); }

    // The menu as it opens now, and the choice `choice` of its entry `entry` (or the entry itself).
    void choose(std::string_view entry, std::string_view choice = {}) {
        // A fresh menu is built on each call, so its checks and device list reflect the settings
        // in force now.
        PopupMenu menu;
        build_main_menu(menu);
        const int index = menu.find_item(entry);
        ASSERT_GE(index, 0) << entry;
        // With no choice given, the entry itself is chosen; that is how the on/off entries such as
        // 叠加播放 are toggled.
        if (choice.empty()) return menu.choose(index);
        PopupMenu* sub = menu.submenu(index);
        ASSERT_TRUE(sub) << entry;
        ASSERT_GE(sub->find_item(choice), 0) << choice;
        sub->choose(sub->find_item(choice));
    }
    // The caption of the checked choices of an entry's submenu.
    std::vector<std::string> checked(std::string_view entry) {
        PopupMenu menu;
        build_main_menu(menu);
        std::vector<std::string> result;
        PopupMenu* sub = menu.submenu(menu.find_item(entry));
        // An entry with no submenu reports its own check as "on" or "off", so both kinds of entry
        // compare as string lists.
        if (!sub) return {menu.item_checked(menu.find_item(entry)) ? "on" : "off"};
        for (int i = 0; i < sub->item_count(); ++i)
            if (sub->item_checked(i)) result.push_back(sub->item_caption(i));
        return result;
    }
};

TEST_F(MainMenuTest, HoldsItsEntriesInOrderWithEveryDeviceAndTheChoicesInForceChecked) {
    PopupMenu menu;
    build_main_menu(menu);
    const std::vector<std::string> captions{"监听设备", "停止时淡出", "叠加播放", "监听音量", "音量均衡", "备份音效板…", "恢复音效板…",
                                              "全部停止", "全部淡出", "全部停止/淡出设置", "按键通话", "远程控制…", "MIDI 输入"};
    ASSERT_EQ(menu.item_count(), static_cast<int>(captions.size()));
    for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(menu.item_caption(static_cast<int>(i)), captions[i]);
    PopupMenu* monitors = menu.submenu(0);
    ASSERT_TRUE(monitors);
    // One more item than there are devices, because 无 comes first; device i is then item i.
    ASSERT_EQ(monitors->item_count(), engine().device_count() + 1);
    EXPECT_EQ(monitors->item_caption(0), "无");
    for (int i = 1; i <= engine().device_count(); ++i) EXPECT_EQ(monitors->item_caption(i), engine().device_name(i));
    const std::vector<std::string> fades{"关闭", "0.3 秒", "1 秒", "3 秒"}, levels{"25 %", "50 %", "75 %", "100 %"};
    for (size_t i = 0; i < fades.size(); ++i) EXPECT_EQ(menu.submenu(1)->item_caption(static_cast<int>(i)), fades[i]);
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(menu.submenu(3)->item_caption(static_cast<int>(i)), levels[i]);

    // The state at start: no monitor, no fade, no overlap, monitor volume 100 %, and 音量均衡 off.
    EXPECT_EQ(checked("监听设备"), std::vector<std::string>{"无"});
    EXPECT_EQ(checked("停止时淡出"), std::vector<std::string>{"关闭"});
    EXPECT_EQ(checked("叠加播放"), std::vector<std::string>{"off"});
    EXPECT_EQ(checked("监听音量"), std::vector<std::string>{"100 %"});
    EXPECT_EQ(checked("音量均衡"), std::vector<std::string>{"off"});
}

TEST_F(MainMenuTest, EachChoiceIsWrittenAtOnceKeepingTheRestAndChecked) {
    struct Step {
        std::string_view entry, choice;
        std::vector<std::string> now_checked;
    };
    // The final values checked below come from the last step of each kind: monitor back to 无 (""),
    // fade 0.3 s (300 ms), overlap toggled twice to off, monitor volume 25 %.
    const Step steps[] = {
        {"监听设备", last_device(), {last_device()}}, {"停止时淡出", "3 秒", {"3 秒"}}, {"叠加播放", {}, {"on"}},
        {"监听音量", "25 %", {"25 %"}},               {"停止时淡出", "0.3 秒", {"0.3 秒"}}, {"叠加播放", {}, {"off"}},
        {"音量均衡", {}, {"on"}},                     {"音量均衡", {}, {"off"}},  {"监听设备", "无", {"无"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.entry) + " " + std::string(step.choice));
        choose(step.entry, step.choice);
        EXPECT_EQ(checked(step.entry), step.now_checked);
        // After each step, the file must already equal the settings in force, so each choice is
        // written at once.
        EXPECT_EQ(written(), remembered_playback());
    }
    PlaybackSettings s = written();
    EXPECT_EQ(s.monitor, "");
    EXPECT_EQ(s.fade_out_ms, 300);
    EXPECT_FALSE(s.overlap);
    EXPECT_EQ(s.monitor_volume, 25);
    IniDocument doc = load_settings(settings_file());
    EXPECT_EQ(doc.get("playback", "future"), "kept");
    EXPECT_EQ(doc.get("other", "x"), "1");
}

TEST_F(MainMenuTest, AMonitorChosenInTheMenuHearsTheNextEffect) {
    ASSERT_GE(engine().device_count(), 2) << "the harness lists a second device";
    choose("监听设备", last_device());
    // The mark is taken before the play, so the read covers only sound made after it.
    const uint64_t mark = monitor_capture().mark();
    play_slot(3);
    std::vector<float> heard = capture_channel(monitor_capture().read(mark, capture_frames(800)), 0);
    EXPECT_FALSE(is_silent(heard));
    // The monitor is set back to 无 so the second device stays quiet for later tests.
    choose("监听设备", "无");
}

TEST_F(MainMenuTest, AFadeChosenInTheMenuFadesTheNextStop) {
    choose("停止时淡出", "1 秒");
    // The 12 s effect is used so the stop, not the effect's own end, is what silences it.
    play_slot(4);
    Sleep(300);
    auto heard = hear(1500, [] { engine().stop(); });
    // Still sounding half-way through the fade, silent after it.
    const size_t half = capture_frames(500), after = capture_frames(1200);
    ASSERT_GT(heard.size(), after);
    EXPECT_GT(rms(std::span(heard).subspan(half - capture_frames(50), capture_frames(100))), 0.02);
    EXPECT_TRUE(is_silent(std::span(heard).subspan(after)));
}

TEST_F(MainMenuTest, TheCaptionButtonPopsTheMenuUpUnderTheStrip) {
    HWND hwnd = window->hwnd();
    RECT strip = program().main_skin->get_caption_button_area(hwnd);
    POINT under{strip.left, strip.bottom};
    ClientToScreen(hwnd, &under);
    RECT menu_at{};
    int items = 0;
    // This is set up before the click, because the menu opens and runs its loop inside the
    // messages sent below; the callback finds the menu window, notes its place and item count, and
    // closes it with EndMenu so those messages return.
    drive_modal_loop([&] {
        HWND menu = find_thread_window(L"#32768", nullptr);
        if (!menu) return false;
        GetWindowRect(menu, &menu_at);
        items = GetMenuItemCount(reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)));
        EndMenu();
        return true;
    });
    // The first button of the strip is 主菜单: a press and a release over it.
    const LPARAM at = MAKELPARAM(strip.left + 12, strip.top + 9);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(items, static_cast<int>(main_menu_entries().size()));
    // The menu's top-left must be the strip's bottom-left, turned into screen coordinates.
    EXPECT_EQ(menu_at.left, under.x);
    EXPECT_EQ(menu_at.top, under.y);
}

TEST_F(MainMenuTest, TheContextMenusLoopIsCheckedPerSlotAndWritten) {
    PopupMenu& menu = window->context_menu();
    const int loop = menu.find_item("循环播放");
    // current_slot decides which slot the context menu's loop check and choice act on.
    ASSERT_EQ(loop, 4);
    current_slot = 3;
    EXPECT_FALSE(menu.item_checked(loop));
    menu.choose(loop);
    EXPECT_TRUE(menu.item_checked(loop));
    current_slot = 4;
    EXPECT_FALSE(menu.item_checked(loop));
    EXPECT_TRUE(read_slot_loop(load_settings(settings_file()), 3));
    // Each slot's loop is stored on its own, so only slot 3 is written as looping.
    EXPECT_FALSE(read_slot_loop(load_settings(settings_file()), 4));
    current_slot = 3;
    menu.choose(loop);
    EXPECT_FALSE(read_slot_loop(load_settings(settings_file()), 3));
}

TEST_F(MainMenuTest, TheVolumeIsWrittenWhenTheMoveEndsNotAtEveryStep) {
    HWND slider = window->control("滑块条1");
    auto scroll = [&](int code, int position) {
        window->set_value("滑块条1", position);
        SendMessageW(window->hwnd(), WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(slider));
    };
    const int before = written().volume;
    // TB_THUMBTRACK and TB_LINEDOWN are steps within a move, so none of them writes the volume.
    for (int p = 40; p >= 20; p -= 5) scroll(TB_THUMBTRACK, p);
    scroll(TB_LINEDOWN, 19);
    EXPECT_EQ(written().volume, before) << "not written while the move goes on";
    scroll(TB_ENDTRACK, 19);
    EXPECT_EQ(written().volume, 19);
    // A move that never reports its end (the wheel) is written when the window closes.
    scroll(TB_LINEUP, 23);
    EXPECT_EQ(written().volume, 19);
    window->destroy();
    // Destroying the window writes the held value 23.
    EXPECT_EQ(written().volume, 23);
}

TEST_F(MainMenuTest, TheProgressBarTellsTheTimeLeftAndWarnsNearTheEndOfALongEffect) {
    HWND bar = window->control("进度条1");
    play_slot(4);  // 12 s
    Sleep(500);
    on_progress_tick();
    control_skins::ProgressOverlay shown = control_skins::progress_overlay(bar);
    // With 11.5 s left after 0.5 s of a 12 s effect, the bar shows -0:12.
    EXPECT_EQ(shown.text, "-0:12");
    EXPECT_FALSE(shown.fill_colour);
    // Engine units per second are derived from the length ratio, so the position can be set 3 s
    // from the end whatever the unit.
    const double units_per_second = engine().length() / engine().length_seconds();
    engine().set_position(engine().length() - static_cast<int>(3 * units_per_second));
    Sleep(200);
    on_progress_tick();
    shown = control_skins::progress_overlay(bar);
    // After 200 ms, about 2.8 s are left, and either rounding is accepted for timing slack; the
    // fill colour marks the near-end warning.
    EXPECT_TRUE(shown.text == "-0:03" || shown.text == "-0:04") << shown.text;
    EXPECT_TRUE(shown.fill_colour);
    engine().stop();
    on_progress_tick();
    EXPECT_EQ(control_skins::progress_overlay(bar).text, "") << "a stopped effect shows no time left";
}

}  // namespace
