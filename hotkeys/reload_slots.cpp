#include "hotkeys/reload_slots.h"

#include <map>

#include "board/board_events.h"
#include "board/board_names.h"
#include "board/live_settings.h"
#include "board/main_window.h"
#include "board/page_heads.h"
#include "board/play_slot.h"
#include "board/program.h"
#include "board/program_store.h"
#include "core/store/effect_store.h"
#include "core/store/numeric.h"
#include "hotkeys/command_hotkeys.h"
#include "hotkeys/hotkey_facility.h"
#include "core/text/key_names.h"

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
    register_command_hotkeys();
    // At start and after every edit: the shown page's effects, as they now are, ready to play.
    keep_shown_page_heads();
    notify_board_changed();  // names, hotkeys or files may have changed
}

void show_slot_captions() {
    MainWindow& window = *program().main_window;
    std::map<int, std::string> captions;  // of the slots that have a record: the last one's
    {
        ProgramStore store;
        store.walk([&](int i) {
            const int slot_index = store.integer(i, field::slot);
            if (!caption_target(slot_index).empty()) captions[slot_index] = slot_caption(store, i);
            return false;
        });
    }
    // A slot without a record shows what it shows at a start: its button's designed caption.
    for (int s = slot::first_effect; s <= slot::last; ++s) {
        const std::string target = caption_target(s);
        if (target.empty()) continue;
        auto it = captions.find(s);
        show_caption(window, target, it != captions.end() ? it->second : designed_caption(target));
    }
}

void show_board() {
    reload_live_settings(*program().main_window);
    show_slot_captions();
}

void arm_board() {
    // Whatever this run registered goes, also what a store replaced since no longer names.
    unregister_every_hotkey(program().main_window->hwnd());
    reload_slots();
    prepare_board_effects();
}

void reload_board() {
    show_board();
    arm_board();
}

void release_hotkeys() {
    MainWindow& window = *program().main_window;
    ProgramStore store;
    store.walk([&](int i) {
        if (number_is_nonzero(store.number(i, field::identifier)))
            unregister_hotkey(window.hwnd(), store.integer(i, field::identifier));
        return false;
    });
    // And whatever else this run registered, which a store replaced since no longer names.
    unregister_every_hotkey(window.hwnd());
}
