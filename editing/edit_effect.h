#pragma once
// Attaching, retitling and deleting the effect of the slot in current_slot.

// "添加音效": the user picks a file of the effect directory and names it; the slot's record gets the
// title and file (keeping its hotkey), or a new record is added. Every outcome is reported.
void add_effect();
// "删除音效": after a Yes, removes the slot's records and releases their hotkeys; an effect button's
// caption is emptied.
void delete_effect();
// "删除快捷键": releases the slot's hotkey and clears it from its record.
void delete_hotkey();
