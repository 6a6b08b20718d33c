#include "editing/context_menu.h"

#include "core/app/main_window.h"
#include "editing/current_slot.h"
#include "editing/edit_effect.h"
#include "hotkeys/capture_window.h"

void connect_effect_editing(MainWindow& window) {
    auto pop_up_for = [&window](int slot) {
        return [&window, slot](POINT at) {
            current_slot = slot;
            window.context_menu().show(window.hwnd(), at);
        };
    };
    for (int slot = 1; slot <= MainWindow::effect_slots; ++slot)
        window.on_right_click(MainWindow::effect_button_name(slot), pop_up_for(slot));
    window.on_right_click("按钮4", pop_up_for(141));
    window.on_right_click("按钮3", pop_up_for(142));

    PopupMenu& menu = window.context_menu();
    menu.add_item("添加快捷键", [] { open_hotkey_capture(current_slot); });
    menu.add_item("删除快捷键", [] { delete_hotkey(); });
    menu.add_item("添加音效", [] { add_effect(); });
    menu.add_item("删除音效", [] { delete_effect(); });
}
