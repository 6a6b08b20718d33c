#pragma once
// Slot captions and hotkey registration, rebuilt from the effect store.
#include <string>

// Registers every stored hotkey again with the main window, writes each new identifier back into its
// record and sets the caption of each slot's button: the title, followed by the hotkey's name when
// the slot has one, e.g. "大雨(CTRL+F1键）". Slots 121 to 140 get their hotkeys but no caption. Then
// has the shown page's effects made ready to play (keep_shown_page_heads).
void reload_slots();
// The captions alone, as reload_slots sets them, with no hotkey registered and nothing written: what a
// start shows before its first paint.
void show_slot_captions();
// Unregisters every identifier the store holds. The store and the captions stay as they are.
void release_hotkeys();

// The control whose caption shows slot `slot`: 音效1..音效120, 按钮4 (141) and 按钮3 (142); empty for
// any other slot.
std::string caption_target(int slot);
