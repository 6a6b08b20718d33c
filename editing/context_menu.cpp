/*
 * Wires right clicks on the effect, stop and continue buttons to one shared context menu: each
 * click first stores its slot in current_slot, so every item, added once here, acts on the button
 * last clicked.
 */
#include "editing/context_menu.h"

#include "board/board_names.h"
#include "board/live_settings.h"
#include "board/main_window.h"
#include "editing/current_slot.h"
#include "editing/edit_effect.h"
#include "editing/effect_choices_menu.h"
#include "editing/effect_drop.h"
#include "hotkeys/capture_window.h"

void connect_effect_editing(MainWindow& window) {
    // Makes one handler per slot; the handlers hold a reference to window, so the window must
    // outlive them.
    auto pop_up_for = [&window](int slot) {
        return [&window, slot](POINT at) {
            current_slot = slot;
            window.context_menu().show(window.hwnd(), at);
        };
    };
    for (int s = slot::first_effect; s <= slot::last_effect; ++s)
        window.on_right_click(control::effect_button(s), pop_up_for(s));
    window.on_right_click(control::stop_button, pop_up_for(slot::stop));
    window.on_right_click(control::continue_button, pop_up_for(slot::resume));

    PopupMenu& menu = window.context_menu();
    menu.add_item("添加快捷键", [] { open_hotkey_capture(current_slot); });
    menu.add_item("删除快捷键", [] { delete_hotkey(); });
    menu.add_item("添加音效", [] { add_effect(); });
    menu.add_item("删除音效", [] { delete_effect(); });
    // Both the check state and the toggle read current_slot at the moment they run.
    menu.add_check_item("循环播放", [] { return slot_loops(current_slot); }, [] { set_slot_loops(current_slot, !slot_loops(current_slot)); });
    add_effect_choice_items(menu);
    connect_effect_drops(window);
}
