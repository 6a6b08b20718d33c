// Push-to-talk seen from the program that should hear it: a small window of the test's own, in the
// foreground, logs every key press and release that reaches it while the board plays a real effect.
// The key must go down before the effect starts, stay down while it sounds, go up after the tail,
// and never be left down: not by stop all, not by turning it off, not when the main window goes.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "board/command_path.h"
#include "board/live_settings.h"
#include "board/sounding_effects.h"
#include "board/main_menu.h"
#include "board/notice.h"
#include "board/play_slot.h"
#include "board/program.h"
#include "core/forms/popup_menu.h"
#include "core/settings/ptt_settings.h"
#include "core/settings/settings_file.h"
#include "hotkeys/reload_slots.h"
#include "ptt/push_to_talk.h"
#include "tests/common/message_pump.h"
#include "tests/common/test_audio.h"
#include "tests/hotkeys/slots_fixture.h"

namespace {

constexpr int talk_key = 'V';
constexpr DWORD settle_ms = 5000;  // how long a test waits for what must come; never a measure

// What the foreground window saw, in order, and the effect starts among it.
struct Event {
    enum Kind { down, up, start } kind;
    bool operator==(const Event&) const = default;
};
std::vector<Event> events;

// Wine delivers a key sent by its scan code with virtual key 0 and the scan code in lParam; Windows
// maps it to the key. Either is the talk key.
bool is_talk_key(WPARAM wparam, LPARAM lparam) {
    const UINT scan = (static_cast<UINT>(lparam) >> 16) & 0xFF;
    return wparam == talk_key || (wparam == 0 && scan == MapVirtualKeyW(talk_key, MAPVK_VK_TO_VSC));
}

LRESULT CALLBACK listener_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && is_talk_key(wparam, lparam)) events.push_back({Event::down});
    if ((message == WM_KEYUP || message == WM_SYSKEYUP) && is_talk_key(wparam, lparam)) events.push_back({Event::up});
    return DefWindowProcW(window, message, wparam, lparam);
}

// The voice program: a window in the foreground with the keyboard focus.
class ListenerWindow {
public:
    ListenerWindow() {
        static const bool registered = [] {
            WNDCLASSEXW wc{sizeof(wc)};
            wc.lpfnWndProc = listener_procedure;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"PttTestListener";
            return RegisterClassExW(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        window_ = CreateWindowExW(0, L"PttTestListener", L"listener", WS_POPUP | WS_VISIBLE, 700, 100, 200, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(window_);
        SetFocus(window_);
        EXPECT_TRUE(pump_messages_until([this] { return GetForegroundWindow() == window_ && GetFocus() == window_; }, settle_ms));
    }
    ~ListenerWindow() { DestroyWindow(window_); }
    HWND hwnd() const { return window_; }

private:
    HWND window_ = nullptr;
};

int count(Event::Kind kind) {
    int n = 0;
    for (const Event& e : events) n += e.kind == kind;
    return n;
}

// The key's events alone: with a lead of 0 an effect starts before the press sent just before it
// has been delivered.
std::vector<Event> key_events() {
    std::vector<Event> keys;
    for (const Event& e : events)
        if (e.kind != Event::start) keys.push_back(e);
    return keys;
}

bool wait_for(Event::Kind kind, int how_many) {
    return pump_messages_until([&] { return count(kind) >= how_many; }, settle_ms);
}

class PushToTalkTest : public SlotsFixture {
protected:
    std::vector<FieldAssignments> initial_records() const override {
        return {effect(3, "三秒", three_seconds_file), effect(4, "带键", one_second_file, 0, talk_key)};
    }
    void SetUp() override {
        SlotsFixture::SetUp();
        listener.emplace();  // after the main window, which took the foreground
        events.clear();
    }
    void TearDown() override {
        ptt_cancel_pending();
        ptt_release_now();
        ptt_configure(PttSettings{});
        SlotsFixture::TearDown();
    }
    // Starts slot 3's effect the way the board does with push-to-talk.
    void start_effect() {
        ptt_before_main_output([] {
            events.push_back({Event::start});
            play_slot_as(3, PlayAs::effect);
        });
    }
    // Lets the messages of the keys sent so far come.
    void settle() { pump_messages_for(200); }
    // The choice `choice` of the main menu's "按键通话", as the menu opens now.
    static void choose(std::string_view choice) {
        PopupMenu menu;
        build_main_menu(menu);
        PopupMenu* sub = menu.submenu(menu.find_item("按键通话"));
        ASSERT_TRUE(sub);
        ASSERT_GE(sub->find_item(choice), 0) << choice;
        sub->choose(sub->find_item(choice));
    }
    PttSettings written() const { return read_ptt(load_settings(settings_path(run_dir.path()))); }

    std::optional<ListenerWindow> listener;
};

TEST_F(PushToTalkTest, HoldModePressesBeforeTheEffectHoldsItAndReleasesAfterTheTail) {
    ptt_configure({talk_key, PttMode::hold, 100, 100});
    start_effect();
    EXPECT_TRUE(ptt_key_down());
    EXPECT_EQ(count(Event::start), 0);  // the effect waits for the lead
    ASSERT_TRUE(wait_for(Event::start, 1));
    ASSERT_TRUE(wait_for(Event::down, 1));
    EXPECT_TRUE(engine().is_sounding());
    EXPECT_EQ(events, (std::vector<Event>{{Event::down}, {Event::start}}));

    // A second effect while the first sounds starts at once, the key staying down.
    start_effect();
    EXPECT_EQ(count(Event::start), 2);
    ptt_main_output_idle();
    EXPECT_TRUE(ptt_key_down());  // the tail has not passed yet: timers run only between messages
    ASSERT_TRUE(wait_for(Event::up, 1));
    EXPECT_FALSE(ptt_key_down());
    EXPECT_EQ(events, (std::vector<Event>{{Event::down}, {Event::start}, {Event::start}, {Event::up}}));
}

TEST_F(PushToTalkTest, EveryPlayOfTheBoardGoesThroughTheKeyAndStopAllLetsGo) {
    ptt_configure({talk_key, PttMode::hold, 100, 100});
    // A click, as the board's command path takes it: the effect waits for the lead.
    run_command(Command{CommandKind::play, 3});
    EXPECT_TRUE(ptt_key_down());
    EXPECT_FALSE(main_output_sounding());
    ASSERT_TRUE(pump_messages_until([] { return main_output_sounding(); }, settle_ms));
    ASSERT_TRUE(wait_for(Event::down, 1));
    // Its 3 s end is reported by the engine; the key goes up after the tail.
    ASSERT_TRUE(pump_messages_until([] { return !main_output_sounding(); }, settle_ms));
    EXPECT_TRUE(ptt_key_down());
    ASSERT_TRUE(wait_for(Event::up, 1));
    EXPECT_FALSE(ptt_key_down());

    // Stop all lets go at once, whatever the tail.
    ptt_configure({talk_key, PttMode::hold, 0, 2000});
    run_command(Command{CommandKind::play, 3});
    EXPECT_TRUE(ptt_key_down());
    run_command(Command{CommandKind::stop_all});
    EXPECT_FALSE(ptt_key_down());
    ASSERT_TRUE(wait_for(Event::up, 2));
    // A file that does not play leaves no key down.
    run_command(Command{CommandKind::play, 9});  // no record: nothing plays
    EXPECT_FALSE(ptt_key_down());
}

TEST_F(PushToTalkTest, AnEffectDuringTheTailKeepsTheKeyDown) {
    ptt_configure({talk_key, PttMode::hold, 0, 2000});
    start_effect();
    EXPECT_EQ(count(Event::start), 1);  // a lead of 0: at once after the press
    ptt_main_output_idle();
    start_effect();
    EXPECT_EQ(count(Event::start), 2);
    ptt_configure({talk_key, PttMode::hold, 0, 0});
    ptt_main_output_idle();  // the tail now 0: up at once
    EXPECT_FALSE(ptt_key_down());
    ASSERT_TRUE(wait_for(Event::up, 1));
    EXPECT_EQ(key_events(), (std::vector<Event>{{Event::down}, {Event::up}}));
    EXPECT_EQ(count(Event::start), 2);
}

TEST_F(PushToTalkTest, StopAllReleasesAtOnceAndAWaitingStartIsDroppedOnlyWhenAsked) {
    ptt_configure({talk_key, PttMode::hold, 300, 2000});
    start_effect();
    ptt_release_now();  // during the lead
    EXPECT_FALSE(ptt_key_down());
    ASSERT_TRUE(wait_for(Event::start, 1));  // the start still comes, with the key up
    ASSERT_TRUE(wait_for(Event::up, 1));
    EXPECT_FALSE(ptt_key_down());

    events.clear();
    start_effect();
    ptt_cancel_pending();
    ptt_release_now();
    EXPECT_FALSE(ptt_key_down());
    settle();
    pump_messages_for(400);  // past the lead: nothing starts
    EXPECT_EQ(count(Event::start), 0);
    EXPECT_EQ(events, (std::vector<Event>{{Event::down}, {Event::up}}));

    events.clear();
    start_effect();
    ASSERT_TRUE(wait_for(Event::start, 1));
    ptt_release_now();  // stop all while the effect sounds, its tail 2 s
    EXPECT_FALSE(ptt_key_down());
    ASSERT_TRUE(wait_for(Event::up, 1));
}

TEST_F(PushToTalkTest, TurningItOffReleasesAHeldKeyAtOnce) {
    ptt_configure({talk_key, PttMode::hold, 0, 2000});
    start_effect();
    ASSERT_TRUE(ptt_key_down());
    ptt_configure(PttSettings{});
    EXPECT_FALSE(ptt_key_down());
    ASSERT_TRUE(wait_for(Event::up, 1));
    // Off: an effect starts at once and no key is sent.
    start_effect();
    settle();
    EXPECT_EQ(key_events(), (std::vector<Event>{{Event::down}, {Event::up}}));
    EXPECT_EQ(count(Event::start), 2);
}

TEST_F(PushToTalkTest, TapModeTapsOnceAtTheStartAndOnceAfterTheTail) {
    ptt_configure({talk_key, PttMode::tap, 50, 50});
    start_effect();
    EXPECT_FALSE(ptt_key_down());
    EXPECT_TRUE(ptt_talking());
    ASSERT_TRUE(wait_for(Event::start, 1));
    ptt_main_output_idle();
    ASSERT_TRUE(wait_for(Event::up, 2));
    EXPECT_FALSE(ptt_talking());
    EXPECT_EQ(events, (std::vector<Event>{{Event::down}, {Event::up}, {Event::start}, {Event::down}, {Event::up}}));
}

TEST_F(PushToTalkTest, TheMainWindowsEndReleasesTheKey) {
    ptt_configure({talk_key, PttMode::hold, 0, 2000});
    start_effect();
    ASSERT_TRUE(ptt_key_down());
    end_program();  // the main window destroyed as at the program's end
    EXPECT_FALSE(ptt_key_down());
    EXPECT_TRUE(wait_for(Event::up, 1));
    start_program();  // for the fixture's own end
}

TEST_F(PushToTalkTest, TheHotkeyOfTheKeySentIsNotSetOffByIt) {
    const int identifier = slots()[1].identifier;  // slot 4's bare V
    ASSERT_NE(identifier, 0);
    engine().stop();
    ptt_configure({talk_key, PttMode::hold, 0, 2000});
    ptt_before_main_output([] {});
    // What the system delivers for the key just sent, when a hotkey holds it.
    SendMessageW(program().main_window->hwnd(), WM_HOTKEY, static_cast<WPARAM>(identifier), MAKELPARAM(0, talk_key));
    settle();
    EXPECT_EQ(engine().is_active(), 0);
    ptt_release_now();
    // Another key's hotkey still plays.
    EXPECT_FALSE(ptt_injected_recently('W'));
}

TEST_F(PushToTalkTest, SettingsComeFromSettingsIniAndTheMenuWritesThem) {
    EXPECT_EQ(ptt_settings(), PttSettings{});
    change_live_settings([](IniDocument& d) { write_ptt(d, PttSettings{'B', PttMode::hold, 150, 300}); });
    reload_board();
    EXPECT_EQ(ptt_settings().key, 'B');
    choose("点按");
    dialog_script.entered_texts = {std::string("40"), std::string("2001"), std::string("abc")};
    choose("提前 150 毫秒…");
    choose("延后 300 毫秒…");  // out of range: told, nothing changes
    choose("延后 300 毫秒…");
    EXPECT_EQ(written(), (PttSettings{'B', PttMode::tap, 40, 300}));
    EXPECT_NE(last_notice_text().find("0 到 2000"), std::string::npos);
    choose("关闭");
    EXPECT_FALSE(ptt_settings().on());
    IniDocument written = load_settings(settings_path(run_dir.path()));
    EXPECT_EQ(written.get("ptt", "key"), "");
    EXPECT_EQ(written.get("ptt", "mode"), "tap");
}

// The capture window, answered from inside its modal loop: a thread timer presses `key` in it and
// clicks its "添加".
int key_for_capture = 0;

BOOL CALLBACK find_add_button(HWND control, LPARAM found) {
    wchar_t text[8] = L"";
    GetWindowTextW(control, text, 8);
    if (std::wstring(text) != L"添加") return TRUE;
    *reinterpret_cast<HWND*>(found) = control;
    return FALSE;
}

BOOL CALLBACK answer_if_capture_window(HWND window, LPARAM) {
    HWND add = nullptr;
    if (!IsWindowVisible(window)) return TRUE;
    EnumChildWindows(window, find_add_button, reinterpret_cast<LPARAM>(&add));
    if (!add) return TRUE;
    SendMessageW(window, WM_KEYDOWN, static_cast<WPARAM>(key_for_capture), 0);
    SendMessageW(add, BM_CLICK, 0, 0);
    return FALSE;
}

void answer_capture_window(int key) {
    key_for_capture = key;
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        EnumThreadWindows(GetCurrentThreadId(), answer_if_capture_window, 0);
    });
}

TEST_F(PushToTalkTest, TheMenuPicksTheKeyInTheCaptureWindowAndRefusesAKeyWithoutAName) {
    answer_capture_window(VK_TAB);  // no name: settings.ini could not name it
    choose("选择按键…");
    EXPECT_FALSE(ptt_settings().on());
    EXPECT_NE(last_notice_text().find("没有名称"), std::string::npos) << last_notice_text();
    answer_capture_window('V');
    choose("选择按键…");
    EXPECT_EQ(ptt_settings().key, 'V');
    EXPECT_EQ(written().key, 'V');
    EXPECT_EQ(load_settings(settings_path(run_dir.path())).get("ptt", "key"), "V键");
    // The menu names the key chosen and checks it.
    PopupMenu menu;
    build_main_menu(menu);
    PopupMenu* sub = menu.submenu(menu.find_item("按键通话"));
    ASSERT_TRUE(sub);
    const int item = sub->find_item("选择按键…（V键）");
    ASSERT_GE(item, 0);
    EXPECT_TRUE(sub->item_checked(item));
    EXPECT_FALSE(sub->item_checked(sub->find_item("关闭")));
}

}  // namespace
