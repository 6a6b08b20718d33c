/*
 * Hooks the remote control into the main window: its settings applied now and after every
 * live-settings reload, two main-menu entries, a context-menu item that puts the current effect
 * slot into MIDI learning, and the remote stopped when the window is destroyed.
 */
#include "remote/connect_remote.h"

#include <windows.h>

#include "board/live_settings.h"
#include "board/main_menu.h"
#include "board/main_window.h"
#include "board/notice.h"
#include "board/program.h"
#include "core/forms/popup_menu.h"
#include "editing/current_slot.h"
#include "remote/remote_control.h"
#include "remote/remote_dialog.h"

namespace {

constexpr std::string_view remote_caption = "远程控制…";
constexpr std::string_view midi_caption = "MIDI 输入";

std::vector<MenuChoice> midi_choices() {
    const std::string chosen = remote_settings().midi_device;
    // The "无" choice clears the device name; an empty name is what start_learning reads as no
    // device chosen.
    std::vector<MenuChoice> list{{"无", chosen.empty(), [] { change_remote([](RemoteSettings& s) { s.midi_device.clear(); }); }}};
    for (const std::string& name : midi_input_names())
        list.push_back({name, name == chosen, [name] { change_remote([&name](RemoteSettings& s) { s.midi_device = name; }); }});
    return list;
}

void start_learning() {
    const int slot = current_slot;
    if (remote_settings().midi_device.empty()) {
        show_notice("MIDI 学习：请先在主菜单的“MIDI 输入”中选择设备");
        return;
    }
    learn_midi(slot);
    show_notice("MIDI 学习：请按下要绑定的琴键或推子");
}

}  // namespace

void connect_remote_control(MainWindow& window) {
    static const bool listening = [] {
        // Registered once per process; it reloads for the program's main window at the time, not
        // the window passed in here.
        on_live_settings_reload([] {
            if (program().main_window) reload_remote(*program().main_window);
        });
        return true;
    }();
    (void)listening;
    reload_remote(window);
    add_main_menu_entry({remote_caption, command_entry([] { open_remote_dialog(); })});
    add_main_menu_entry({midi_caption, choice_entry(midi_choices)});
    window.context_menu().add_item("MIDI 学习", start_learning);
    window.on_message(WM_DESTROY, [](WPARAM, LPARAM, LRESULT*) {
        stop_remote();
        return false;
    });
}
