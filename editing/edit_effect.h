#pragma once
// Attaching, retitling and deleting the effect of the slot in current_slot.
#include <string>

// "添加音效": the user picks an audio file and names it; the slot's record gets the title and file
// (keeping its hotkey), or a new record is added. A file outside the effect directory is copied into
// it first, once it is known to play. Every outcome is reported.
void add_effect();
// The store change of "添加音效" for `slot`: its first record gets the title and file part (keeping
// its hotkey), or a record is added; the file is then measured (with levelling on) and prepared for
// its first click. False when the store refused; `had_record` tells which it was.
bool store_effect(int slot, const std::string& title, const std::string& file_part, bool& had_record);
// "删除音效": after a Yes, removes the slot's records and releases their hotkeys; an effect button's
// caption is emptied.
void delete_effect();
// "删除快捷键": releases the slot's hotkey and clears it from its record.
void delete_hotkey();
