#pragma once
// The hotkey capture window: the user presses the wanted combination, a label names it, and "添加"
// binds the combination the label shows to the slot.
#include <optional>
#include <string>

#include "core/forms/modal_form.h"

// The last combination pressed in any capture window of this run; 0 at start, never reset.
extern int captured_key_code;
extern int captured_modifier;  // Ctrl 1, Shift 2, Alt 4, summed

// The combination label's text for a key press; nothing when the label stays as it is (a modifier
// state outside 0..7). The prefixes are the window's own: mixed case, in the order Shift, Ctrl, Alt.
std::optional<std::string> capture_label_text(int key_code, int modifiers);

class HotkeyCaptureWindow : public ModalForm {
public:
    // Creates the window, hidden, owned by `owner`, to bind a combination to slot `slot`; slot 0: to
    // pick one key, which "添加" hands back as `picked_key` (the label names the key alone).
    bool create_for(HWND owner, int slot);
    // "添加": stores the combination the label shows in the slot's record, registers it by reloading
    // every slot and closes the window. With nothing shown yet, or for a slot without a record, it
    // stores nothing and the window stays; a store that refuses the change is reported and the window
    // stays.
    void add();
    // The key "添加" picked in a window made for slot 0.
    std::optional<int> picked_key() const { return picked_key_; }

    struct Combination {
        int key_code, modifiers;
    };
    // Creates the window, hidden, owned by `owner`, to hand the combination "添加" takes to the
    // caller (chosen()) instead of binding it to a slot.
    bool create_for_choice(HWND owner);
    // The combination "添加" took; nothing when the window was closed without it.
    std::optional<Combination> chosen() const { return chosen_; }

private:
    void key_pressed(int key_code, int modifiers);

    int slot_ = 0;
    bool for_choice_ = false;
    std::optional<Combination> shown_;  // what the label names; nothing while it shows "无"
    std::optional<Combination> chosen_;
    std::optional<int> picked_key_;
};

// "添加快捷键": the capture window for `slot`, modal over the main window until it closes.
void open_hotkey_capture(int slot);

// The capture window, modal over the main window, for a combination the caller keeps (a command's
// hotkey, a key to send): the combination "添加" took, nothing when the user closed the window.
std::optional<HotkeyCaptureWindow::Combination> choose_combination();
// The capture window asking for one key (for a setting, not a slot's hotkey), modal over `owner`: the
// key pressed last when "添加" was clicked; nothing when the user closed the window.
std::optional<int> pick_key(HWND owner);
