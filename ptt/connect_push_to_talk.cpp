#include "ptt/connect_push_to_talk.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "board/command_path.h"
#include "board/live_settings.h"
#include "board/main_menu.h"
#include "board/main_window.h"
#include "board/notice.h"
#include "board/program.h"
#include "core/forms/dialogs.h"
#include "core/settings/ptt_settings.h"
#include "core/text/key_names.h"
#include "hotkeys/capture_window.h"
#include "ptt/push_to_talk.h"

namespace {

constexpr std::string_view menu_caption = "按键通话";
constexpr const char* unnamed_key_notice = "按键通话：这个键没有名称，无法记住，请换一个键";

// Puts a changed setting in force and writes it to settings.ini.
void change(const std::function<void(PttSettings&)>& edit) {
    PttSettings settings = ptt_settings();
    edit(settings);
    ptt_configure(settings);
    change_live_settings([&settings](IniDocument& doc) { write_ptt(doc, settings); });
}

HWND main_hwnd() { return program().main_window ? program().main_window->hwnd() : nullptr; }

void choose_key() {
    std::optional<int> key = pick_key(main_hwnd());
    if (!key) return;
    // settings.ini names the key; a key without a name could not be read back.
    if (key_name(*key).empty()) {
        show_notice(unnamed_key_notice);
        return;
    }
    change([key](PttSettings& s) { s.key = *key; });
}

// Asks for a number of milliseconds in the key's range; anything else changes nothing and says why.
void ask_ms(const IntKey& key, int PttSettings::*field, const char* what) {
    const std::string range = std::to_string(key.lowest) + " 到 " + std::to_string(key.highest);
    std::optional<std::string> text = dialogs().input_box(main_hwnd(), std::string(what) + "（毫秒，" + range + "）：", std::string(menu_caption),
                                                std::to_string(ptt_settings().*field));
    if (!text) return;
    // Read as settings.ini is read, with a fallback no good value has.
    IniDocument typed;
    typed.set(key.section, key.key, *text);
    const int value = read_int(typed, IntKey{key.section, key.key, key.lowest, key.highest, key.lowest - 1});
    if (value < key.lowest) {
        show_notice("按键通话：" + std::string(what) + "须是 " + range + " 之间的整数毫秒");
        return;
    }
    change([field, value](PttSettings& s) { s.*field = value; });
}

std::vector<MenuChoice> menu_choices() {
    const PttSettings s = ptt_settings();
    const std::string key_choice = s.on() ? "选择按键…（" + key_name(s.key) + "）" : "选择按键…";
    return {
        {"关闭", !s.on(), [] { change([](PttSettings& p) { p.key = 0; }); }},
        {key_choice, s.on(), choose_key},
        {"按住", s.mode == PttMode::hold, [] { change([](PttSettings& p) { p.mode = PttMode::hold; }); }},
        {"点按", s.mode == PttMode::tap, [] { change([](PttSettings& p) { p.mode = PttMode::tap; }); }},
        {"提前 " + std::to_string(s.lead_ms) + " 毫秒…", false, [] { ask_ms(kPttLeadKey, &PttSettings::lead_ms, "提前按下"); }},
        {"延后 " + std::to_string(s.tail_ms) + " 毫秒…", false, [] { ask_ms(kPttTailKey, &PttSettings::tail_ms, "延后松开"); }},
    };
}

void read_settings() { ptt_configure(read_ptt(live_settings_document())); }

}  // namespace

void connect_push_to_talk(MainWindow& window) {
    static const bool listening = [] {
        on_live_settings_reload(read_settings);
        return true;
    }();
    (void)listening;
    read_settings();
    add_main_menu_entry({menu_caption, choice_entry(menu_choices)});
    // Every effect that starts on the main output goes through the key; stop all lets go of it.
    set_main_output_gate(MainOutputGate{ptt_before_main_output, ptt_main_output_idle, [] {
                                            ptt_cancel_pending();
                                            ptt_release_now();
                                        }});
    // Added after the hotkeys' handler, so it sees the hotkey first: the echo of the key sent is dropped.
    window.on_message(WM_HOTKEY, [](WPARAM, LPARAM lparam, LRESULT* result) {
        if (!ptt_injected_recently(HIWORD(lparam))) return false;
        *result = 0;
        return true;
    });
    // The window's end, and a session ending, which may end the process without it.
    for (UINT message : {WM_DESTROY, WM_ENDSESSION})
        window.on_message(message, [](WPARAM, LPARAM, LRESULT*) {
            ptt_cancel_pending();
            ptt_release_now();
            return false;
        });
}
