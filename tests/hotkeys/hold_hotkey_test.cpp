// The hotkeys of show control: a hold effect's hotkey sounds it while the key is down and fades it at
// the key's release (seen by a low-level keyboard hook), and the commands' own hotkeys, which may not
// take an effect's combination.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "audio/audio_engine.h"
#include "board/command_path.h"
#include "board/live_settings.h"
#include "board/main_menu.h"
#include "core/forms/popup_menu.h"
#include "board/sounding_effects.h"
#include "hotkeys/command_hotkeys.h"
#include "hotkeys/hold_release.h"
#include "tests/common/message_pump.h"
#include "tests/hotkeys/slots_fixture.h"

namespace {

// Both slots play the same three-second file, so the tests tell them apart by `streams_of(slot)`,
// not by sound.
constexpr int hold_slot = 2, other_slot = 3;

// Modifier 1 is Ctrl, so the hold effect answers Ctrl+F3 and the other effect answers Ctrl+F4.
class HoldHotkeyTest : public SlotsFixture {
protected:
    std::vector<FieldAssignments> initial_records() const override {
        return {effect(hold_slot, "按住", three_seconds_file, 1, VK_F3), effect(other_slot, "普通", three_seconds_file, 1, VK_F4)};
    }
    // Stops everything before the base teardown, so no stream or release watch outlives the
    // fixture.
    void TearDown() override {
        run_command_stop_all();
        SlotsFixture::TearDown();
    }
    // Pumping for 100 ms lets the messages posted by the stop be handled before the next step
    // runs.
    static void run_command_stop_all() {
        run_command(Command{CommandKind::stop_all});
        stop_watching_releases();
        pump_messages_for(100);
    }
    // Sends one key event at a time, so a test can keep a key down across several pumps before
    // releasing it.
    static void key(WORD vk, bool down) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        SendInput(1, &in, sizeof(INPUT));
    }
};

TEST_F(HoldHotkeyTest, AHoldEffectsHotkeySoundsItWhileTheKeyIsDown) {
    // The hold choice is set before any key goes down, so the first press already plays the effect
    // as a hold.
    EffectChoices choices = effect_choices(hold_slot);
    choices.hold = true;
    set_effect_choices(hold_slot, choices);
    key(VK_CONTROL, true);
    key(VK_F3, true);
    ASSERT_TRUE(pump_messages_until([] { return !streams_of(hold_slot).empty(); }, 5000)) << "the hotkey played nothing";
    // The extra 500 ms shows that the effect keeps sounding for as long as F3 stays down.
    pump_messages_for(500);
    EXPECT_FALSE(streams_of(hold_slot).empty()) << "it stopped while the key was still down";
    key(VK_F3, false);
    key(VK_CONTROL, false);
    // Well before its 3 s end: the release fades it over 0.15 s.
    EXPECT_TRUE(pump_messages_until([] { return sounding_effects().empty(); }, 800)) << "it sounded on after the release";
}

// Without the hold choice, releasing the keys does not end the effect, which still sounds 500 ms
// later.
TEST_F(HoldHotkeyTest, AnEffectThatIsNotHeldPlaysOnAfterItsKeyComesUp) {
    press({VK_CONTROL, VK_F4});
    ASSERT_TRUE(pump_messages_until([] { return !streams_of(other_slot).empty(); }, 5000));
    pump_messages_for(500);
    EXPECT_FALSE(streams_of(other_slot).empty());
}

TEST_F(HoldHotkeyTest, ACommandsHotkeyMayNotTakeAnEffectsAndStopsEverythingWhenFree) {
    // Ctrl+F3 is the hold effect's combination: the command is refused, one dialog names the
    // effect's title, and nothing is stored.
    EXPECT_FALSE(set_command_hotkey(CommandKind::stop_all, 1, VK_F3));
    ASSERT_EQ(1u, dialog_script.asked.size());
    EXPECT_NE(std::string::npos, dialog_script.asked[0].text.find("按住")) << dialog_script.asked[0].text;
    EXPECT_EQ("", live_settings_document().get("commands", "stop_all").value_or(""));

    // 5 is Ctrl (1) plus Alt (4), stored as "CTRL+ALT+S键".
    ASSERT_TRUE(set_command_hotkey(CommandKind::stop_all, 5, 'S'));
    EXPECT_EQ("CTRL+ALT+S键", live_settings_document().get("commands", "stop_all").value_or(""));
    press({VK_CONTROL, VK_F4});
    ASSERT_TRUE(pump_messages_until([] { return !streams_of(other_slot).empty(); }, 5000));
    press_and_settle({VK_CONTROL, VK_MENU, 'S'});
    EXPECT_TRUE(pump_messages_until([] { return sounding_effects().empty(); }, 3000)) << "Ctrl+Alt+S did not stop everything";
    // Setting 0, 0 clears the command's hotkey again.
    set_command_hotkey(CommandKind::stop_all, 0, 0);
}

TEST_F(HoldHotkeyTest, TheMainMenuShowsTheCommandsHotkeysAndTakesOnlyAFadeLengthInRange) {
    // 3 is Ctrl plus Shift, which the menu item shows as "CTRL+SHIFT+F键".
    ASSERT_TRUE(set_command_hotkey(CommandKind::fade_all, 3, 'F'));
    auto settings_menu = [] {
        auto menu = std::make_unique<PopupMenu>();
        build_main_menu(*menu);
        return menu;
    };
    auto menu = settings_menu();
    PopupMenu* sub = menu->submenu(menu->find_item("全部停止/淡出设置"));
    ASSERT_TRUE(sub);
    EXPECT_GE(sub->find_item("全部淡出快捷键…（CTRL+SHIFT+F键）"), 0);
    EXPECT_GE(sub->find_item("全部停止快捷键…"), 0);
    // The fade length is the submenu's last item.
    const int length_item = sub->item_count() - 1;
    EXPECT_EQ("全部淡出时长（2000 毫秒）…", sub->item_caption(length_item));
    // Each choice takes the next text in turn: "abc" is not a number, 20000 is out of range, and
    // only 500 is kept.
    dialog_script.entered_texts = {std::string("abc"), std::string("20000"), std::string("500")};
    for (int i = 0; i < 3; ++i) settings_menu()->submenu(menu->find_item("全部停止/淡出设置"))->choose(length_item);
    EXPECT_EQ(500, read_int(live_settings_document(), kFadeAllKey)) << "only the value in range was taken";
    set_command_hotkey(CommandKind::fade_all, 0, 0);
}

}  // namespace
