/*
 * A small skinned popup that shows the key combination the user presses and, on 添加, does one of
 * three things depending on how it was created: binds the combination to a slot's record, hands it
 * back to choose_combination, or hands back just the key to pick_key. Each opener creates the
 * window, runs it modally, then reads the result from it.
 */
#include "hotkeys/capture_window.h"

#include "board/main_window.h"
#include "board/message_box.h"
#include "board/program.h"
#include "board/program_store.h"
#include "board/second_window_skin.h"
#include "core/store/effect_store.h"
#include "hotkeys/hotkey_facility.h"
#include "core/text/key_names.h"
#include "hotkeys/reload_slots.h"

// The last key and modifiers seen by any capture window, set on every press even when the label
// rejects it.
int captured_key_code = 0;
int captured_modifier = 0;

namespace {

constexpr int window_x = 50, window_y = 50, window_width = 226, window_height = 174;
constexpr DWORD window_style = WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN;

const ControlSpec capture_controls[] = {
    {"透明标签3", ControlKind::transparent_label, 8, 34, 192, 40,
     "在本窗口按下需要的快捷键，下面显示按下的快捷键后点击添加即可。"},
    {"透明标签1", ControlKind::transparent_label, 8, 72, 88, 33, "输入快捷键："},
    {"透明标签2", ControlKind::transparent_label, 104, 72, 64, 32, "无"},
    {"按钮1", ControlKind::button, 40, 117, 136, 24, "添加"},
};

}  // namespace

std::optional<std::string> capture_label_text(int key_code, int modifiers) {
    // Indexed by the modifier bits, 1 Ctrl, 2 Shift, 4 Alt: 5 gives "Ctrl+Alt+".
    static constexpr const char* prefixes[] = {
        "", "Ctrl+", "Shift+", "Shift+Ctrl+", "Alt+", "Ctrl+Alt+", "Shift+Alt+", "Shift+Ctrl+Alt+",
    };
    // Values outside 0..7 give nothing, so the label and the shown combination keep their last
    // value.
    if (modifiers < 0 || modifiers > 7) return std::nullopt;
    return prefixes[modifiers] + key_name(key_code);
}

bool HotkeyCaptureWindow::create_for(HWND owner, int slot) {
    slot_ = slot;
    if (!create("", window_x, window_y, window_width, window_height, window_style, owner)) return false;
    for (const ControlSpec& spec : capture_controls) add_control(spec);
    on_key_press([this](int key_code, int modifiers) { key_pressed(key_code, modifiers); });
    on_click("按钮1", [this] { add(); });
    // Its close button is how the user leaves without binding, since the window takes every key.
    skin_second_window(hwnd());
    return true;
}

bool HotkeyCaptureWindow::create_for_choice(HWND owner) {
    for_choice_ = true;
    return create_for(owner, 0);
}

void HotkeyCaptureWindow::key_pressed(int key_code, int modifiers) {
    // A plain key pick shows the key without modifiers, though shown_ still stores the modifiers
    // held.
    const bool picking = slot_ == 0 && !for_choice_;  // one key alone, whatever modifiers are held
    if (std::optional<std::string> text = capture_label_text(key_code, picking ? 0 : modifiers)) {
        set_caption("透明标签2", *text);
        shown_ = Combination{key_code, modifiers};
    }
    captured_key_code = key_code;
    captured_modifier = modifiers;
}

void HotkeyCaptureWindow::add() {
    // Binds exactly what the user sees: a combination captured in an earlier opening is not shown.
    if (!shown_) return;
    if (for_choice_) {
        chosen_ = shown_;
        close();
        return;
    }
    // Slot 0 without a choice: only the key code is returned.
    if (slot_ == 0) {
        picked_key_ = shown_->key_code;
        close();
        return;
    }
    {
        // The store is closed by leaving this block before reload_slots runs; when the slot has no
        // record, nothing is stored and the window stays open.
        ProgramStore store;
        int record = store.find_first(field::slot, slot_);
        if (!record) return;
        bool stored = store->modify_record(
            {{field::modifier, StoredNumber(shown_->modifiers)}, {field::key, StoredNumber(shown_->key_code)}});
        if (!stored) {
            show_message_box(hwnd(), "添加快捷键失败", "提示~!", 0);
            return;
        }
        // The old registration is released by the identifier read from the same record, after the
        // new combination is stored.
        unregister_hotkey(program().main_window->hwnd(), store.integer(record, field::identifier));
    }
    reload_slots();
    close();
}

void open_hotkey_capture(int slot) {
    HWND owner = program().main_window->hwnd();
    HotkeyCaptureWindow window;
    if (window.create_for(owner, slot)) window.run_modal(owner);
}

std::optional<HotkeyCaptureWindow::Combination> choose_combination() {
    HWND owner = program().main_window->hwnd();
    HotkeyCaptureWindow window;
    if (!window.create_for_choice(owner)) return std::nullopt;
    window.run_modal(owner);
    return window.chosen();
}

std::optional<int> pick_key(HWND owner) {
    HotkeyCaptureWindow window;
    if (!window.create_for(owner, 0)) return std::nullopt;
    window.run_modal(owner);
    return window.picked_key();
}
