/*
 * Writes and reads the restore journal as plain lines: a header, one line per path with an "old"
 * or "new" tab prefix, and an end line. parse_journal accepts that shape and nothing else.
 */
#include "core/backup/restore_journal.h"

#include "core/zip/entry_name.h"

namespace {

constexpr std::string_view kHeader = "lanxi board restore 1";
constexpr std::string_view kEnd = "end";
// Both prefixes are four bytes, so parse_journal strips either one with kExisted.size().
constexpr std::string_view kExisted = "old\t", kNew = "new\t";

}  // namespace

std::string journal_text(const std::vector<JournalEntry>& entries) {
    std::string text(kHeader);
    text += '\n';
    for (const JournalEntry& e : entries) {
        text += e.existed ? kExisted : kNew;
        text += e.path;
        text += '\n';
    }
    text += kEnd;
    text += '\n';
    return text;
}

std::optional<std::vector<JournalEntry>> parse_journal(std::string_view text) {
    std::vector<JournalEntry> entries;
    bool header = false, ended = false;
    while (!text.empty()) {
        size_t newline = text.find('\n');
        // A last line without its newline, as in a journal cut short, is refused.
        if (newline == std::string_view::npos || ended) return std::nullopt;  // every line ends; nothing after the end
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        if (!header) {
            if (line != kHeader) return std::nullopt;
            header = true;
        } else if (line == kEnd) {
            ended = true;
        } else {
            bool existed = line.starts_with(kExisted);
            if (!existed && !line.starts_with(kNew)) return std::nullopt;
            std::string_view path = line.substr(kExisted.size());
            // A path ending in '/' names a folder, not a file. The count limit keeps a large file
            // from building an equally large list.
            if (!entry_name_is_safe(path) || path.back() == '/' || entries.size() == kMostJournalEntries) return std::nullopt;
            entries.push_back({std::string(path), existed});
        }
    }
    // Without the end line the journal was not written whole, so none of it is used.
    if (!ended) return std::nullopt;
    return entries;
}
