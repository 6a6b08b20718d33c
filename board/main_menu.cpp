/*
 * Builds the main menu from a fixed table of entries and opens it from the caption button. Each
 * entry is a maker that adds its item to a PopupMenu when the menu is built, and a choice submenu
 * asks its list function for fresh choices at that moment. Choosing an item reads the remembered
 * settings, edits one field and hands them to change_playback. While the menu is open, every
 * tooltip of the thread is silenced.
 */
#include "board/main_menu.h"

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <iterator>
#include <memory>

#include "audio/audio_engine.h"
#include "board/effect_levels.h"
#include "board/live_settings.h"
#include "board/main_window.h"
#include "board/program.h"
#include "core/forms/popup_menu.h"
#include "skin/window/skin_engine.h"

namespace {

// The first monitor choice, checked while no monitor name is remembered; choosing it clears the
// name.
constexpr std::string_view no_monitor_caption = "无";
// 32767 ms, about 33 seconds, the largest positive value of a 16-bit word, which is where
// MAKELPARAM puts it.
constexpr int quiet_delay_ms = 0x7FFF;

struct NamedValue {
    std::string_view caption;
    int value;
};
// Each caption shows the milliseconds or percent stored in the setting when it is chosen; a
// remembered value not in the list leaves every item unchecked.
constexpr std::array<NamedValue, 4> fade_choices{{{"关闭", 0}, {"0.3 秒", 300}, {"1 秒", 1000}, {"3 秒", 3000}}};
constexpr std::array<NamedValue, 4> monitor_levels{{{"25 %", 25}, {"50 %", 50}, {"75 %", 75}, {"100 %", 100}}};

// Changes one remembered setting and puts it in force.
void change(const std::function<void(PlaybackSettings&)>& edit) {
    PlaybackSettings settings = remembered_playback();
    edit(settings);
    change_playback(settings);
}

std::vector<MenuChoice> monitor_choices() {
    const std::string chosen = remembered_playback().monitor;
    std::vector<MenuChoice> list{{std::string(no_monitor_caption), chosen.empty(), [] { change([](PlaybackSettings& s) { s.monitor.clear(); }); }}};
    const AudioEngine& audio = *program().audio_engine;
    // Device numbers run from 1 to device_count, as in the device list, and the monitor is matched
    // by name.
    for (int i = 1; i <= audio.device_count(); ++i) {
        std::string name = audio.device_name(i);
        // name is captured by value in the outer lambda, which outlives this call; the inner one
        // borrows it only while change runs.
        list.push_back({name, name == chosen, [name] { change([&name](PlaybackSettings& s) { s.monitor = name; }); }});
    }
    return list;
}

// A submenu over a setting with a few fixed values.
template <size_t N>
std::vector<MenuChoice> value_choices(const std::array<NamedValue, N>& values, int PlaybackSettings::*field) {
    const int current = remembered_playback().*field;
    std::vector<MenuChoice> list;
    for (const NamedValue& v : values) {
        const int value = v.value;
        list.push_back({std::string(v.caption), current == value, [field, value] { change([&](PlaybackSettings& s) { s.*field = value; }); }});
    }
    return list;
}

// EnumThreadWindows callback: returning TRUE keeps the enumeration going, and hush carries
// quiet_tooltips' flag.
BOOL CALLBACK quiet_tooltip(HWND window, LPARAM hush) {
    wchar_t class_name[32] = L"";
    GetClassNameW(window, class_name, static_cast<int>(std::size(class_name)));
    if (lstrcmpiW(class_name, TOOLTIPS_CLASSW) != 0) return TRUE;
    if (hush) SendMessageW(window, TTM_POP, 0, 0);
    SendMessageW(window, TTM_ACTIVATE, hush ? FALSE : TRUE, 0);
    // Some tooltips show while inactive: their delay outlasts any look at the menu instead.
    SendMessageW(window, TTM_SETDELAYTIME, hush ? TTDT_INITIAL : TTDT_AUTOMATIC, hush ? MAKELPARAM(quiet_delay_ms, 0) : -1);
    return TRUE;
}

// The caption button's tooltip would come up over the menu's first item while the pointer rests on
// the button: the thread's tooltips are hidden and kept quiet while the menu is open.
void quiet_tooltips(bool quiet) { EnumThreadWindows(GetCurrentThreadId(), quiet_tooltip, quiet); }

}  // namespace

MenuEntryMaker command_entry(std::function<void()> run) {
    return [run = std::move(run)](PopupMenu& menu, std::string_view caption) { menu.add_item(caption, run); };
}

MenuEntryMaker toggle_entry(std::function<bool()> is_on, std::function<void(bool)> set) {
    return [is_on = std::move(is_on), set = std::move(set)](PopupMenu& menu, std::string_view caption) {
        // is_on goes to the menu as a function, and choosing sets the opposite of its value at
        // that moment, not at build.
        menu.add_check_item(caption, is_on, [is_on, set] { set(!is_on()); });
    };
}

MenuEntryMaker choice_entry(std::function<std::vector<MenuChoice>()> list) {
    return [list = std::move(list)](PopupMenu& menu, std::string_view caption) {
        PopupMenu& sub = menu.add_submenu(caption);
        // list runs each time the menu is built, and each choice's checked state is frozen into
        // its item then.
        for (MenuChoice& choice : list()) {
            const bool chosen = choice.chosen;
            sub.add_check_item(choice.caption, [chosen] { return chosen; }, std::move(choice.choose));
        }
    };
}

static std::vector<MainMenuEntry>& entries_in_order() {
    static std::vector<MainMenuEntry> entries{
        {"监听设备", choice_entry(monitor_choices)},
        {"停止时淡出", choice_entry([] { return value_choices(fade_choices, &PlaybackSettings::fade_out_ms); })},
        {"叠加播放", toggle_entry([] { return remembered_playback().overlap; },
                                  [](bool on) { change([on](PlaybackSettings& s) { s.overlap = on; }); })},
        {"监听音量", choice_entry([] { return value_choices(monitor_levels, &PlaybackSettings::monitor_volume); })},
        {kNormaliseCaption, toggle_entry(normalise_on, [](bool on) {
             // toggle_normalise flips the state, so it runs only when the asked state differs; a
             // repeated request changes nothing.
             if (on != normalise_on()) toggle_normalise();
         })},
    };
    return entries;
}

const std::vector<MainMenuEntry>& main_menu_entries() { return entries_in_order(); }

void add_main_menu_entry(MainMenuEntry entry) {
    std::vector<MainMenuEntry>& entries = entries_in_order();
    for (const MainMenuEntry& e : entries)
        if (e.caption == entry.caption) return;  // a program started again in the same process
    entries.push_back(std::move(entry));
}

void build_main_menu(PopupMenu& menu) {
    for (const MainMenuEntry& entry : main_menu_entries()) entry.add(menu, entry.caption);
}

void connect_main_menu(MainWindow& window) {
    HWND hwnd = window.hwnd();
    program().main_skin->set_menu_routine(hwnd, [hwnd] {
        // Under the caption's button strip, whose first button this is.
        RECT strip = program().main_skin->get_caption_button_area(hwnd);
        // The menu's top-left corner is the strip's bottom-left, turned from client to screen
        // coordinates for show.
        POINT at{strip.left, strip.bottom};
        ClientToScreen(hwnd, &at);
        // Tooltips are silenced before the menu appears and turned back on once show returns.
        quiet_tooltips(true);
        PopupMenu menu;
        build_main_menu(menu);
        menu.show(hwnd, at);
        quiet_tooltips(false);
    });
}
