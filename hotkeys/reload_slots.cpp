#include "hotkeys/reload_slots.h"

#include "board/board_names.h"
#include "board/main_window.h"
#include "board/page_heads.h"
#include "board/program.h"
#include "board/program_store.h"
#include "core/store/effect_store.h"
#include "core/store/numeric.h"
#include "hotkeys/hotkey_facility.h"
#include "hotkeys/key_names.h"

namespace {

// Setting a caption redraws its button, the bulk of a reload's time: unchanged ones are left alone.
void show_caption(MainWindow& window, const std::string& target, const std::string& caption) {
    if (window.caption(target) != caption) window.set_caption(target, caption);
}

}  // namespace

std::string caption_target(int slot_index) {
    if (slot::is_effect(slot_index)) return control::effect_button(slot_index);
    if (slot_index == slot::stop) return std::string(control::stop_button);
    if (slot_index == slot::resume) return std::string(control::continue_button);
    return {};
}

namespace {

// The caption of record `i`'s slot: its title, and its hotkey's name when it has one.
std::string slot_caption(ProgramStore& store, int i) {
    if (!number_is_nonzero(store.number(i, field::key))) return store.text(i, field::title);
    const int modifier = store.integer(i, field::modifier);
    return store.text(i, field::title) + "(" + modifier_prefix(modifier) + key_name(store.integer(i, field::key)) + "）";
}

// Captions and hotkeys, in one walk of the store.
void reload_from_store() {
    MainWindow& window = *program().main_window;
    ProgramStore store;
    // Identifiers from this walk are new; a stale value from an earlier run that happens to equal one
    // of them must not release it.
    int walk_start = next_hotkey_identifier();
    store.walk([&](int i) {
        int slot_index = store.integer(i, field::slot);
        std::string target = caption_target(slot_index);
        if (target.empty() && !slot::is_hotkey_only(slot_index)) return false;
        if (number_is_nonzero(store.number(i, field::key))) {
            int previous = store.integer(i, field::identifier);
            if (previous < walk_start) unregister_hotkey(window.hwnd(), previous);
            int identifier = register_hotkey(window.hwnd(), store.integer(i, field::modifier), store.integer(i, field::key));
            store->write_field(field::identifier, StoredNumber(identifier));
        }
        if (!target.empty()) show_caption(window, target, slot_caption(store, i));
        return false;
    });
}

}  // namespace

void reload_slots() {
    reload_from_store();
    // At start and after every edit: the shown page's effects, as they now are, ready to play.
    keep_shown_page_heads();
}

void show_slot_captions() {
    MainWindow& window = *program().main_window;
    ProgramStore store;
    store.walk([&](int i) {
        const std::string target = caption_target(store.integer(i, field::slot));
        if (!target.empty()) show_caption(window, target, slot_caption(store, i));
        return false;
    });
}

void release_hotkeys() {
    MainWindow& window = *program().main_window;
    ProgramStore store;
    store.walk([&](int i) {
        if (number_is_nonzero(store.number(i, field::identifier)))
            unregister_hotkey(window.hwnd(), store.integer(i, field::identifier));
        return false;
    });
}
