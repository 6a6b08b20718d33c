#pragma once
// The effect file, title and hotkey of every slot, as the store holds it, read once for each version of the store
// file: a click looks its slot up without opening and decrypting the store, and a store written
// since (by this program or another) is read again before it is trusted.
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the first record that holds a slot says of it.
struct SlotRecord {
    std::string file;   // the part below the music folder
    std::string title;  // the caption without its hotkey
    int modifier = 0;   // the hotkey's modifiers and key; key 0: no hotkey
    int key = 0;
};
// Nothing when no record holds slot `slot`.
std::optional<SlotRecord> slot_record(int slot);
// Every slot's, by slot (for a look at many slots at once: the store file is looked at once).
const std::map<int, SlotRecord>& slot_records();

// The file part (below music\) of the first record that holds slot `slot`; nothing when no record
// does.
std::optional<std::string> slot_file(int slot);

// The files of the effect slots on page `page` (0-based), in slot order; slots without a record or
// with an empty file are left out.
std::vector<std::string> page_files(int page);
