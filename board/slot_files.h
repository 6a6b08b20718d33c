#pragma once
// The effect file of every slot, as the store holds it, read once for each version of the store
// file: a click looks its slot up without opening and decrypting the store, and a store written
// since (by this program or another) is read again before it is trusted.
#include <optional>
#include <string>
#include <vector>

// The file part (below music\) of the first record that holds slot `slot`; nothing when no record
// does.
std::optional<std::string> slot_file(int slot);

// The files of the effect slots on page `page` (0-based), in slot order; slots without a record or
// with an empty file are left out.
std::vector<std::string> page_files(int page);
