#include "board/slot_files.h"

#include <windows.h>

#include <cmath>
#include <map>

#include "board/board_names.h"
#include "board/program_store.h"
#include "core/store/effect_record.h"
#include "core/store/numeric.h"
#include "core/store/store_file.h"

namespace {

// The store file's size and last write, from its attributes: a fraction of the cost of opening it.
struct Written {
    uint64_t size = 0, time = 0;
    bool operator==(const Written&) const = default;
};

std::optional<Written> written(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return Written{uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow,
                   uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 | data.ftLastWriteTime.dwLowDateTime};
}

uint64_t now_as_file_time() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime;
}

// File systems keep write times as coarsely as 2 s (FAT): a file written within that much of its
// reading could be written again, at the same size, without its time changing.
constexpr uint64_t kCoarsestWriteTime = 2 * 10'000'000;  // in 100 ns units

struct SlotFiles {
    std::optional<Written> when;     // the store file as it was read
    std::optional<FileStamp> stamp;  // its size and sealed header, which every write renews
    bool settled = false;            // read long enough after its last write for `when` to tell
    std::map<int, SlotRecord> records;

    bool current(const std::wstring& path) {
        if (!when || written(path) != when) return false;
        if (settled) return true;
        if (file_stamp(path) != stamp) return false;
        // Unchanged until its time has passed: a later write now changes its time.
        settled = now_as_file_time() > when->time + kCoarsestWriteTime;
        return true;
    }
};

// The store's records, read again when the store file is not the one read last.
const std::map<int, SlotRecord>& current_records() {
    static SlotFiles cached;
    const std::wstring path = program_store_path();
    if (cached.current(path)) return cached.records;
    cached.when = written(path);
    cached.stamp = file_stamp(path);
    cached.settled = cached.when && now_as_file_time() > cached.when->time + kCoarsestWriteTime;
    cached.records.clear();
    ProgramStore store;
    store.walk([&](int record) {
        const double number = store.number(record, field::slot);
        const double slot_index = std::round(number);
        // As a lookup by numeric equality finds it: the first record holding the slot.
        if (numbers_equal(number, slot_index))
            cached.records.emplace(static_cast<int>(slot_index),
                                   SlotRecord{store.text(record, field::file), store.text(record, field::title),
                                              number_is_nonzero(store.number(record, field::key)) ? store.integer(record, field::modifier) : 0,
                                              number_is_nonzero(store.number(record, field::key)) ? store.integer(record, field::key) : 0});
        return false;
    });
    return cached.records;
}

}  // namespace

const std::map<int, SlotRecord>& slot_records() { return current_records(); }

std::optional<SlotRecord> slot_record(int slot) {
    const std::map<int, SlotRecord>& records = current_records();
    auto it = records.find(slot);
    if (it == records.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> slot_file(int slot) {
    std::optional<SlotRecord> record = slot_record(slot);
    if (!record) return std::nullopt;
    return record->file;
}

std::vector<std::string> page_files(int page) {
    std::vector<std::string> result;
    if (page < 0 || page >= slot::pages) return result;
    const std::map<int, SlotRecord>& records = current_records();
    const int first = slot::first_effect + page * slot::per_page;
    for (int s = first; s < first + slot::per_page; ++s) {
        auto it = records.find(s);
        if (it != records.end() && !it->second.file.empty()) result.push_back(it->second.file);
    }
    return result;
}
