/*
 * Adds the per-effect items to the slot context menu: preview, a press-mode submenu and a gain
 * submenu. Every check and action reads current_slot when it runs. Every change goes through
 * change_choices, which reads the slot's EffectChoices, alters one field and writes the whole set
 * back.
 */
#include "editing/effect_choices_menu.h"

#include <functional>
#include <string>

#include "audio/audio_engine.h"
#include "board/command_path.h"
#include "board/live_settings.h"
#include "board/main_window.h"
#include "board/program.h"
#include "board/notice.h"
#include "core/forms/dialogs.h"
#include "core/forms/popup_menu.h"
#include "editing/current_slot.h"
#include "hotkeys/hold_release.h"

namespace {

// Read, change, write back: the fields that the change leaves alone keep their stored values.
void change_choices(const std::function<void(EffectChoices&)>& change) {
    EffectChoices choices = effect_choices(current_slot);
    change(choices);
    set_effect_choices(current_slot, choices);
}

// "+3 dB", "0 dB", "-4.5 dB".
std::string gain_caption(double db) { return (db > 0 ? "+" : "") + gain_db_text(db) + " dB"; }

void ask_gain() {
    HWND owner = program().main_window->hwnd();
    // The slot's present gain is the default text.
    auto text = dialogs().input_box(owner, "音量增益（dB，-30 到 +12）：", "音量增益", gain_db_text(effect_choices(current_slot).gain_db));
    if (!text) return;
    double db = 0;
    // Text that does not parse leaves the gain as it was, and a notice says so.
    if (!parse_gain_db(*text, db)) {
        show_notice("音量增益应为 -30 到 +12 之间的数（dB），没有改动");
        return;
    }
    change_choices([db](EffectChoices& c) { c.gain_db = db; });
}

void add_press_modes(PopupMenu& menu) {
    struct Mode {
        const char* caption;
        PressMode mode;
    };
    static constexpr Mode modes[] = {{"再按重新开始", PressMode::restart}, {"再按停止", PressMode::toggle}, {"再按叠加", PressMode::layer}};
    PopupMenu& sub = menu.add_submenu("播放方式");
    for (const Mode& m : modes) {
        const PressMode mode = m.mode;
        sub.add_check_item(m.caption, [mode] { return effect_choices(current_slot).press == mode; },
                           [mode] { change_choices([mode](EffectChoices& c) { c.press = mode; }); });
    }
    // Where no release of a hotkey can be seen, a hold effect started by its hotkey plays to its end.
    const char* hold_caption = hotkey_release_seen() ? "按住播放" : "按住播放（快捷键松开无法识别，快捷键触发时播放到结束）";
    // Hold is a flag beside the press mode: it toggles and is checked independently of the three
    // modes above, of which only the one equal to the stored mode is checked.
    sub.add_check_item(hold_caption, [] { return effect_choices(current_slot).hold; },
                       [] { change_choices([](EffectChoices& c) { c.hold = !c.hold; }); });
}

void add_gains(PopupMenu& menu) {
    PopupMenu& sub = menu.add_submenu("音量增益");
    for (double db : kOfferedGainsDb)
        sub.add_check_item(gain_caption(db), [db] { return effect_choices(current_slot).gain_db == db; },
                           [db] { change_choices([db](EffectChoices& c) { c.gain_db = db; }); });
    // Checked when the gain equals none of kOfferedGainsDb: -4.5 dB checks it, -6 dB does not.
    sub.add_check_item("其他…", [] {
        const double now = effect_choices(current_slot).gain_db;
        for (double db : kOfferedGainsDb)
            if (now == db) return false;
        return true;
    }, ask_gain);
}

}  // namespace

void add_effect_choice_items(PopupMenu& menu) {
    // Enabled only while the audio engine reports a monitor; the preview runs as a command for
    // current_slot.
    menu.add_enabled_item("试听", [] { return program().audio_engine->has_monitor(); },
                          [] { run_command(Command{CommandKind::preview, current_slot}); });
    add_press_modes(menu);
    add_gains(menu);
}
