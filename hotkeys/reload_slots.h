#pragma once
// Slot captions and hotkey registration, rebuilt from the effect store.
#include <string>

// Registers every stored hotkey again with the main window, writes each new identifier back into its
// record and sets the caption of each slot's button: the title, followed by the hotkey's name when
// the slot has one, e.g. "大雨(CTRL+F1键）". Slots 121 to 140 get their hotkeys but no caption. Then
// has the shown page's effects made ready to play (keep_shown_page_heads).
void reload_slots();
// The captions alone, with no hotkey registered and nothing written: every slot with a record gets
// its caption as reload_slots sets it, every other its button's designed caption.
void show_slot_captions();

// The board as the store, settings.ini and the effect files are now, put on the main window: what a
// start does from them, and what follows a restore that replaced them under the running program.
// show_board is what the first paint shows: settings.ini in force (the device, the volume, the
// monitor, the fade, overlap, loop marks, levelling) and every slot's caption.
void show_board();
// arm_board is what follows it: every hotkey this run registered released, the store's registered
// (reload_slots), the board's effects prepared to play.
void arm_board();
// Both.
void reload_board();
// Unregisters every identifier the store holds, and every other registration of this run. The store
// and the captions stay as they are.
void release_hotkeys();

// The control whose caption shows slot `slot`: 音效1..音效120, 按钮4 (141) and 按钮3 (142); empty for
// any other slot.
std::string caption_target(int slot);
