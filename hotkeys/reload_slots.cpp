#include "hotkeys/reload_slots.h"

#include "core/app/main_window.h"
#include "core/app/program.h"
#include "core/store/effect_store.h"
#include "core/store/numeric.h"
#include "hotkeys/hotkey_facility.h"
#include "hotkeys/key_names.h"
#include "hotkeys/store_access.h"

namespace {

bool hotkey_only_slot(int slot) { return slot >= 121 && slot <= 140; }

// Setting a caption redraws its button, the bulk of a reload's time: unchanged ones are left alone.
void show_caption(MainWindow& window, const std::string& target, const std::string& caption) {
    if (window.caption(target) != caption) window.set_caption(target, caption);
}

}  // namespace

std::string caption_target(int slot) {
    if (slot >= 1 && slot <= MainWindow::effect_slots) return MainWindow::effect_button_name(slot);
    if (slot == 141) return "按钮4";
    if (slot == 142) return "按钮3";
    return {};
}

void reload_slots() {
    MainWindow& window = *program().main_window;
    EffectStore& store = open_program_store();
    // Identifiers from this walk are new; a stale value from an earlier run that happens to equal one
    // of them must not release it.
    int walk_start = next_hotkey_identifier();
    int count = store.record_count();
    for (int i = 1; i <= count; ++i) {
        store.go_to_record(i);
        int slot = read_integer(store, i, field::slot);
        std::string target = caption_target(slot);
        if (target.empty() && !hotkey_only_slot(slot)) continue;
        if (number_is_nonzero(read_number(store, i, field::key))) {
            int previous = read_integer(store, i, field::identifier);
            if (previous < walk_start) unregister_hotkey(window.hwnd(), previous);
            int modifier = read_integer(store, i, field::modifier);
            int key = read_integer(store, i, field::key);
            int identifier = register_hotkey(window.hwnd(), modifier, key);
            store.write_field(field::identifier, StoredNumber(identifier));
            if (!target.empty())
                show_caption(window, target,
                             read_text(store, i, field::title) + "(" + modifier_prefix(modifier) + key_name(key) + "）");
        } else if (!target.empty()) {
            show_caption(window, target, read_text(store, i, field::title));
        }
    }
    store.close_store();
}

void release_hotkeys() {
    MainWindow& window = *program().main_window;
    EffectStore& store = open_program_store();
    int count = store.record_count();
    for (int i = 1; i <= count; ++i) {
        store.go_to_record(i);
        if (number_is_nonzero(read_number(store, i, field::identifier)))
            unregister_hotkey(window.hwnd(), read_integer(store, i, field::identifier));
    }
    store.close_store();
}
