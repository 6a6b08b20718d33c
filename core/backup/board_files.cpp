/*
 * Holds the rules that backup and restore share: which records make a valid board, which effect
 * files those records name and under what entry names, and the limits a board archive is read
 * with.
 */
#include "core/backup/board_files.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <variant>

#include "core/zip/entry_name.h"

namespace {

// Slots whose records can name effect files; effect_entries passes over records of any other slot.
constexpr int kFirstSlot = 1, kLastSlot = 142;

bool record_is_valid(const EffectRecord& record) {
    // Each field's kind must match field_holds_text for its position: text where text belongs, and
    // a non-text value everywhere else.
    for (int position = 1; position <= record_field_count; ++position)
        if (std::holds_alternative<std::string>(*record.field(position)) != field_holds_text(position)) return false;
    const auto& file = std::get<std::string>(*record.field(field::file));
    // An empty file name is allowed: that slot names no file.
    return file.empty() || entry_name_is_safe(file);
}

}  // namespace

ZipLimits board_archive_limits() {
    ZipLimits limits;
    limits.max_entry_size = UINT32_MAX;
    // No total bound here: staging compares the total with the disk's free space instead.
    limits.max_total_size = UINT64_MAX;
    limits.max_entries = kMostBoardEntries;
    return limits;
}

bool board_records_valid(const std::vector<EffectRecord>& records) {
    return std::all_of(records.begin(), records.end(), record_is_valid);
}

std::vector<std::string> effect_entries(const std::vector<EffectRecord>& records) {
    std::vector<std::string> entries;
    std::set<std::string> keys;
    for (const EffectRecord& record : records) {
        const auto* slot = std::get_if<StoredNumber>(record.field(field::slot));
        const auto* file = std::get_if<std::string>(record.field(field::file));
        if (!slot || slot->as_integer() < kFirstSlot || slot->as_integer() > kLastSlot) continue;
        // Names ending in a separator name folders, not files, and are skipped.
        if (!file || file->empty() || !entry_name_is_safe(*file) || file->back() == '/' || file->back() == '\\') continue;
        std::string entry = std::string(kMusicFolder) + *file;
        // "\" in a stored name becomes "/", so "sfx\a.mp3" gives the entry "music/sfx/a.mp3".
        std::replace(entry.begin(), entry.end(), '\\', '/');
        // Duplicates are judged by entry_path_key, so of two names with the same key only the
        // first, in record order, is kept.
        if (keys.insert(entry_path_key(entry)).second) entries.push_back(std::move(entry));
    }
    return entries;
}
