#pragma once
// The journal of a board restore: written durably before the first file of the board moves, removed
// once every file is in place. Found at start, it says how to put the old board back: which paths
// (below the run directory, "/" between parts) the restore replaces, and whether each existed before
// (its old copy then lies in the set-aside folder) or is new (it is then removed).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct JournalEntry {
    std::string path;  // UTF-8, a safe entry name
    bool existed = false;
    bool operator==(const JournalEntry&) const = default;
};

// A restore touches the store, the settings and the effect files: far fewer than this.
inline constexpr size_t kMostJournalEntries = 100000;

std::string journal_text(const std::vector<JournalEntry>& entries);
// Nothing for text that is not a whole journal: a missing header or end line, a line of another
// form, an unsafe path, too many entries.
std::optional<std::vector<JournalEntry>> parse_journal(std::string_view text);
