/*
 * Checks an archive before extraction. It reads the central directory, then checks each entry on
 * its own (encryption, method, local header, decoded name, declared size) while summing the
 * declared sizes against the total limit. Finally it checks all entries together for clashing
 * names and overlapping data. The first failing check ends the run.
 */
#include "core/zip/zip_plan.h"

#include <algorithm>
#include <set>

#include "core/zip/entry_name.h"

namespace {

ZipStatus check_declared_size(const ZipEntry& e, const ZipLimits& limits) {
    uint64_t by_ratio = limits.max_entry_size;
    // The division tests that the product stays within max_entry_size; otherwise by_ratio keeps
    // max_entry_size, which is the cap anyway. With the defaults, 10 KiB compressed gives
    // 1,024,000 bytes by ratio, raised to the 1 MiB ratio-free size, while 1 MiB compressed allows
    // 100 MiB. A zero compressed size gives 0, leaving ratio_free_size.
    if (e.compressed_size == 0 || limits.max_ratio <= limits.max_entry_size / e.compressed_size)
        by_ratio = uint64_t{e.compressed_size} * limits.max_ratio;  // cannot overflow here
    uint64_t allowed = std::min(std::max(limits.ratio_free_size, by_ratio), limits.max_entry_size);
    return e.uncompressed_size > allowed ? ZipStatus::too_large : ZipStatus::ok;
}

ZipStatus plan_item(const ZipSource& archive, const ZipEntry& e, const ZipLimits& limits,
                    NameDecoder decode, ZipItem& item) {
    if (e.encrypted()) return ZipStatus::encrypted;
    if (e.method != 0 && e.method != 8) return ZipStatus::unsupported_method;
    // The local header is checked before the name is decoded, and data_offset is kept for
    // check_overlap and for extraction.
    if (ZipStatus s = locate_entry_data(archive, e, item.data_offset); s != ZipStatus::ok) return s;
    item.path = decode(e.stored_name, e.utf8_name());
    if (!entry_name_is_safe(item.path)) return ZipStatus::unsafe_name;
    // A name ending in either kind of slash is a folder, and a folder may hold no data.
    item.is_directory = item.path.back() == '/' || item.path.back() == '\\';
    if (item.is_directory && e.uncompressed_size != 0) return ZipStatus::malformed;
    if (ZipStatus s = check_declared_size(e, limits); s != ZipStatus::ok) return s;
    item.entry = e;
    return ZipStatus::ok;
}

// Two entries may not name the same file, nor may a file stand where another entry needs a folder.
ZipStatus check_names(const std::vector<ZipItem>& items) {
    std::set<std::string> files, folders, all;
    for (const ZipItem& item : items) {
        std::string key = entry_path_key(item.path);
        // A folder may repeat a folder. A file may not share its key with any earlier entry, nor
        // may a folder share its key with an earlier file.
        if (files.count(key) || (!item.is_directory && folders.count(key))) return ZipStatus::duplicate_name;
        (item.is_directory ? folders : files).insert(key);
        all.insert(std::move(key));
    }
    // Keys that start with "file/" sort together, beginning at the first key not below "file/".
    for (const std::string& file : files) {
        std::string below = file + '/';
        auto it = all.lower_bound(below);
        // For a file "a", a key "a/b" in all is found here, whatever order the two entries came
        // in.
        if (it != all.end() && it->starts_with(below)) return ZipStatus::duplicate_name;
    }
    return ZipStatus::ok;
}

// Entries that share compressed bytes are how a small archive claims far more data than it holds.
ZipStatus check_overlap(const std::vector<ZipItem>& items, uint32_t directory_offset) {
    std::vector<std::pair<uint64_t, uint64_t>> spans;  // local header to end of data
    spans.reserve(items.size());
    for (const ZipItem& item : items)
        spans.emplace_back(item.entry.local_header_offset, item.data_offset + item.entry.compressed_size);
    // Once the spans are sorted by start, each one needs checking only against the next. A span
    // ending exactly where the next begins passes.
    std::sort(spans.begin(), spans.end());
    for (size_t i = 0; i < spans.size(); ++i) {
        // The last span must end by the start of the central directory.
        uint64_t next = i + 1 < spans.size() ? spans[i + 1].first : directory_offset;
        if (spans[i].second > next) return ZipStatus::overlapping_data;
    }
    return ZipStatus::ok;
}

ZipStatus plan(const ZipSource& archive, const ZipLimits& limits, NameDecoder decode, std::vector<ZipItem>& items) {
    ZipDirectory directory;
    if (ZipStatus s = read_zip_directory(archive, directory, limits.max_entries); s != ZipStatus::ok) return s;
    uint64_t total = 0;
    items.reserve(directory.entries.size());
    for (const ZipEntry& e : directory.entries) {
        ZipItem item;
        if (ZipStatus s = plan_item(archive, e, limits, decode, item); s != ZipStatus::ok) return s;
        total += e.uncompressed_size;
        // total is 64-bit, so adding 32-bit sizes cannot wrap before the comparison.
        if (total > limits.max_total_size) return ZipStatus::too_large;
        items.push_back(std::move(item));
    }
    if (ZipStatus s = check_names(items); s != ZipStatus::ok) return s;
    return check_overlap(items, directory.offset);
}

}  // namespace

ZipStatus plan_extraction(const ZipSource& archive, const ZipLimits& limits, NameDecoder decode,
                          std::vector<ZipItem>& items) {
    // Cleared first so that items holds only this archive's entries, even when the caller passes a
    // used vector.
    items.clear();
    ZipStatus s = plan(archive, limits, decode, items);
    if (s != ZipStatus::ok) items.clear();
    return s;
}
