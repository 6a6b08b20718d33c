/*
 * Keeps the hotkeys of the board's two commands. A fixed table pairs each command with its
 * settings key and menu caption, and holds the identifier this run registered for it.
 * set_command_hotkey checks a combination against the effect slots' records, writes its text into
 * the live settings and then re-registers that one command. register_command_hotkeys re-registers
 * both commands from what the settings hold, and command_of_hotkey maps a pressed identifier back
 * to its command. The settings menu entry builds its choices in a lambda, so they show the
 * combinations and fade length stored when it runs.
 */
#include "hotkeys/command_hotkeys.h"

#include <array>
#include <string>

#include "board/command_path.h"
#include "board/live_settings.h"
#include "board/main_menu.h"
#include "board/main_window.h"
#include "board/message_box.h"
#include "board/program.h"
#include "board/program_store.h"
#include "core/forms/input_box.h"
#include "core/store/effect_store.h"
#include "core/store/numeric.h"
#include "hotkeys/capture_window.h"
#include "hotkeys/hotkey_facility.h"
#include "core/text/key_names.h"

namespace {

struct CommandHotkey {
    CommandKind kind;
    std::string_view key;      // in [commands]
    std::string_view caption;  // the menu's
    // register_one keeps this up to date: it is the value register_hotkey returned, or 0 after a
    // refusal, so an entry's 0 never matches an event.
    int identifier = 0;        // this run's registration; 0 when none
};

// The order here is the order of the choices in the settings menu entry.
std::array<CommandHotkey, 2> command_hotkeys{{
    {CommandKind::stop_all, kStopAllHotkeyKey, "全部停止"},
    {CommandKind::fade_all, kFadeAllHotkeyKey, "全部淡出"},
}};

// Returns null for any kind not in the table (stop, play and the like), which set_command_hotkey
// reports as false.
CommandHotkey* find(CommandKind kind) {
    for (CommandHotkey& h : command_hotkeys)
        if (h.kind == kind) return &h;
    return nullptr;
}

// The combination settings.ini holds for the command; key 0 when none or unreadable.
HotkeyCaptureWindow::Combination stored_combination(const CommandHotkey& h) {
    HotkeyCaptureWindow::Combination c{0, 0};
    const std::string text = live_settings_document().get(kCommandsSection, h.key).value_or("");
    // Empty text leaves {0, 0}, and text that does not parse is reset to {0, 0}, so a damaged
    // entry counts as no hotkey rather than a half-read combination.
    if (!text.empty() && !parse_hotkey_text(text, c.modifiers, c.key_code)) c = {0, 0};
    return c;
}

void register_one(CommandHotkey& h) {
    HWND window = program().main_window->hwnd();
    // The old registration goes before the new one is made, so a changed or cleared hotkey never
    // leaves the previous combination live; releasing identifier 0 does nothing.
    unregister_hotkey(window, h.identifier);
    h.identifier = 0;
    const auto c = stored_combination(h);
    // When the system refuses the combination, register_hotkey gives 0, so the command keeps no
    // identifier and no event reaches it.
    if (c.key_code != 0) h.identifier = register_hotkey(window, c.modifiers, c.key_code);
}

// "全部停止" and the like, with the hotkey's name when it has one.
std::string menu_caption(const CommandHotkey& h) {
    const auto c = stored_combination(h);
    // The tab separates the menu text from the hotkey's name, for example "全部停止" followed by a tab
    // and the combination's text.
    return c.key_code ? std::string(h.caption) + "\t" + hotkey_text(c.modifiers, c.key_code) : std::string(h.caption);
}

void choose_hotkey(CommandKind kind) {
    // Closing the capture window gives nothing, so the stored hotkey stays as it was.
    if (auto c = choose_combination()) set_command_hotkey(kind, c->modifiers, c->key_code);
}

void ask_fade_all_ms() {
    const int now = read_int(live_settings_document(), kFadeAllKey);
    auto text = input_box(program().main_window->hwnd(), "全部淡出的时长（毫秒，0-10000）：", "全部淡出", std::to_string(now));
    if (!text) return;
    // The typed text is read through read_int on a scratch document, so it gets the same parsing
    // the real setting gets.
    IniDocument probe;
    probe.set(kCommandsSection, kFadeAllKey.key, *text);
    const int ms = read_int(probe, kFadeAllKey);
    // The value is kept only when it prints back as exactly the typed text; any text read_int
    // reads as something else is refused. For example, "0500" is refused if it reads as 500.
    if (std::to_string(ms) != *text) {
        show_message_box(program().main_window->hwnd(), "时长应为0到10000之间的整数（毫秒）", "全部淡出", MB_OK);
        return;
    }
    change_live_settings([ms](IniDocument& doc) { write_int(doc, kFadeAllKey, ms); });
}

}  // namespace

int slot_holding_hotkey(int modifiers, int key_code) {
    ProgramStore store;
    int found = 0;
    store.walk([&](int i) {
        // A record without a hotkey never matches, whatever modifier value it still keeps.
        if (!number_is_nonzero(store.number(i, field::key))) return false;
        if (store.integer(i, field::key) != key_code || store.integer(i, field::modifier) != modifiers) return false;
        found = store.integer(i, field::slot);
        // Returning true ends the walk, so the first matching record's slot is the one reported.
        return true;
    });
    return found;
}

bool set_command_hotkey(CommandKind kind, int modifiers, int key_code) {
    CommandHotkey* h = find(kind);
    if (!h) return false;
    // Key 0 clears the hotkey, and a cleared hotkey needs no conflict check.
    if (key_code != 0) {
        if (int slot = slot_holding_hotkey(modifiers, key_code)) {
            ProgramStore store;
            const int record = store.find_first(field::slot, slot);
            // The message names the slot's first record by its title, and falls back to the slot
            // number when no record has that slot.
            const std::string title = record ? store.text(record, field::title) : std::to_string(slot);
            show_message_box(program().main_window->hwnd(), hotkey_text(modifiers, key_code) + "已被音效“" + title + "”使用，请换一个快捷键",
                             std::string(h->caption), MB_OK);
            return false;
        }
    }
    // Key 0 stores empty text, which stored_combination reads as no hotkey.
    const std::string text = key_code ? hotkey_text(modifiers, key_code) : std::string();
    change_live_settings([&](IniDocument& doc) { doc.set(kCommandsSection, h->key, text); });
    // Only this command is re-registered; the other command and the effect slots keep their
    // registrations.
    register_one(*h);
    return true;
}

void register_command_hotkeys() {
    for (CommandHotkey& h : command_hotkeys) register_one(h);
}

std::optional<Command> command_of_hotkey(int identifier) {
    // The identifier != 0 test keeps an entry without a registration from matching a zero
    // identifier.
    for (const CommandHotkey& h : command_hotkeys)
        if (identifier != 0 && h.identifier == identifier) return Command{h.kind};
    return std::nullopt;
}

void connect_command_hotkeys(MainWindow&) {
    add_main_menu_entry({"全部停止", command_entry([] { run_command(Command{CommandKind::stop_all}); })});
    add_main_menu_entry({"全部淡出", command_entry([] { run_command(Command{CommandKind::fade_all}); })});
    // The choices are built each time this lambda runs, so the captions show the stored
    // combinations and fade length of that moment.
    add_main_menu_entry({"全部停止/淡出设置", choice_entry([] {
                             std::vector<MenuChoice> choices;
                             for (const CommandHotkey& h : command_hotkeys) {
                                 const CommandKind kind = h.kind;
                                 choices.push_back({menu_caption(h) + " 快捷键…", false, [kind] { choose_hotkey(kind); }});
                                 // Each command gets two choices: pick a new combination, or clear
                                 // it with key 0.
                                 choices.push_back({std::string(h.caption) + " 取消快捷键", false, [kind] { set_command_hotkey(kind, 0, 0); }});
                             }
                             choices.push_back({"全部淡出时长（" + std::to_string(read_int(live_settings_document(), kFadeAllKey)) + " 毫秒）…", false, ask_fade_all_ms});
                             return choices;
                         })});
}
