// What a pressed hotkey does, heard through the real audio engine: which effect plays (told apart by
// its length), or whether playback stopped or went on.
#include <gtest/gtest.h>

#include <map>
#include <span>

#include "audio/audio_engine.h"
#include "board/play_slot.h"
#include "core/store/store_settings.h"
#include "hotkeys/dispatch_hotkey.h"
#include "hotkeys/reload_slots.h"
#include "tests/common/message_pump.h"
#include "tests/common/test_audio.h"
#include "tests/hotkeys/slots_fixture.h"

namespace {

constexpr int ctrl = 1;
constexpr int F1 = 112, F2 = 113, F3 = 114;
constexpr int stopped = 0;

class DispatchHotkeyTest : public SlotsFixture {
protected:
    std::vector<FieldAssignments> initial_records() const override {
        return {
            effect(142, "继续", "", ctrl, 'R'),  // the continue slot before the stop slot
            effect(141, "停止", "", ctrl, 'T'),
            effect(1, "一秒", one_second_file, ctrl, F1),
            effect(3, "无键", three_seconds_file),
            effect(2, "两秒", two_seconds_file, ctrl, F2),
            effect(130, "隐藏", three_seconds_file, ctrl, F3),  // a slot with no button
        };
    }
    void SetUp() override {
        SlotsFixture::SetUp();
        for (const StoredSlot& s : slots()) identifier[s.slot] = s.identifier;
    }
    AudioEngine& audio() { return *program().audio_engine; }

    std::map<int, int> identifier;  // by slot
};

TEST_F(DispatchHotkeyTest, EachSlotsHotkeyPlaysItsOwnEffect) {
    const std::pair<int, double> cases[] = {{1, one_second_hz}, {2, two_seconds_hz}, {130, three_seconds_hz}};
    for (auto [slot, hz] : cases) {
        SCOPED_TRACE(slot);
        std::vector<float> heard = hear(400, [&] { dispatch_hotkey(identifier[slot]); });
        EXPECT_NEAR(hz, dominant_frequency(heard), 3.0);
    }
}

TEST_F(DispatchHotkeyTest, StopAndContinueSlotsStopAndContinuePlayback) {
    play_slot(2);
    std::vector<float> after_stop = hear(300, [&] { dispatch_hotkey(identifier[141]); });
    EXPECT_EQ(stopped, audio().is_active());
    // The last moments before the stop may still be in the device's queue.
    EXPECT_TRUE(is_silent(std::span(after_stop).subspan(capture_frames(100))));
    std::vector<float> resumed = hear(400, [&] { dispatch_hotkey(identifier[142]); });
    EXPECT_NEAR(two_seconds_hz, dominant_frequency(resumed), 3.0);  // the same effect goes on
}

TEST_F(DispatchHotkeyTest, StopAndContinueWinOverAnotherRecordHoldingTheirIdentifier) {
    set_identifier(3, identifier[141]);  // slot 1's record now claims the stop hotkey's identifier
    play_slot(2);
    dispatch_hotkey(identifier[141]);
    EXPECT_EQ(stopped, audio().is_active());
    EXPECT_EQ(two_seconds_length, audio().length());
}

TEST_F(DispatchHotkeyTest, UnknownIdentifierDoesNothing) {
    play_slot(1);
    audio().stop();
    for (int unknown : {identifier[2] + 1000, 0, -1}) {
        dispatch_hotkey(unknown);
        EXPECT_EQ(stopped, audio().is_active()) << unknown;
        EXPECT_EQ(one_second_length, audio().length());
    }
}

TEST_F(DispatchHotkeyTest, FirstOfTwoRecordsHoldingTheIdentifierPlays) {
    set_identifier(5, identifier[1]);  // slot 2's record, after slot 1's
    dispatch_hotkey(identifier[1]);
    EXPECT_EQ(one_second_length, audio().length());
    set_identifier(3, identifier[130]);  // slot 1's record, before slot 130's
    dispatch_hotkey(identifier[130]);
    EXPECT_EQ(one_second_length, audio().length());
}

TEST_F(DispatchHotkeyTest, RecordWithoutHotkeyNeverMatchesWhateverItsIdentifier) {
    set_identifier(4, identifier[2]);  // slot 3: no key, an identifier left from an earlier run
    dispatch_hotkey(identifier[2]);
    EXPECT_EQ(two_seconds_length, audio().length());  // slot 2, after it in the store, plays
}

TEST_F(DispatchHotkeyTest, PressedKeysPlayThroughTheHotkeyLabelsFeedback) {
    int fed_back = 0;
    window->on_feedback("标签4", [&fed_back](int id) {
        fed_back = id;
        dispatch_hotkey(id);
    });
    press({VK_CONTROL, VK_F2});
    ASSERT_TRUE(pump_messages_until([&] { return fed_back != 0; }, 5000));
    EXPECT_EQ(identifier[2], fed_back);
    EXPECT_EQ(two_seconds_length, audio().length());

    // Only identifiers this run gave out are passed on.
    fed_back = 0;
    PostMessageW(window->hwnd(), WM_HOTKEY, 7, MAKELPARAM(0, VK_F9));
    PostMessageW(window->hwnd(), WM_HOTKEY, static_cast<WPARAM>(identifier[130]), 0);
    ASSERT_TRUE(pump_messages_until([&] { return fed_back != 0; }, 5000));
    EXPECT_EQ(identifier[130], fed_back);
}

TEST_F(DispatchHotkeyTest, HotkeysPressedAfterStopDoNothingUntilStartedAgain) {
    play_slot(2);
    audio().stop();
    SendMessageW(window->control("按钮1"), BM_CLICK, 0, 0);  // 停用快捷键
    press_and_settle({VK_CONTROL, VK_F1});
    EXPECT_EQ(stopped, audio().is_active());
    EXPECT_EQ(two_seconds_length, audio().length());
    SendMessageW(window->control("按钮2"), BM_CLICK, 0, 0);  // 启用快捷键
    press_and_settle({VK_CONTROL, VK_F1});
    EXPECT_TRUE(audio().is_sounding());  // playing, or stalled a moment on a loaded machine
    EXPECT_EQ(one_second_length, audio().length());
}

}  // namespace
