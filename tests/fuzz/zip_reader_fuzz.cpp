// The ZIP reader on arbitrary bytes: the directory, every check of the plan and the inflation of every
// entry that passes them. Limits are small so that a mutated header cannot make a run slow.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/zip/entry_name.h"
#include "core/zip/zip_inflate.h"
#include "core/zip/zip_plan.h"

namespace {

std::string as_stored(std::string_view stored, bool) { return std::string(stored); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> archive(data, size);
    const ZipLimits limits{.max_entry_size = 4 << 20, .max_total_size = 8 << 20, .max_ratio = 100,
                           .ratio_free_size = 64 << 10};

    ZipDirectory directory;
    if (read_zip_directory(archive, directory) == ZipStatus::ok) {
        for (const ZipEntry& entry : directory.entries) {
            entry_name_is_safe(entry.stored_name);
            uint64_t data_offset = 0;
            locate_entry_data(archive, entry, data_offset);
        }
    }

    std::vector<ZipItem> items;
    if (plan_extraction(archive, limits, as_stored, items) != ZipStatus::ok) return 0;
    uint64_t total = 0;
    for (const ZipItem& item : items) {
        uint64_t written = 0;
        auto sink = [&](std::span<const uint8_t> piece) {
            written += piece.size();
            return true;
        };
        inflate_entry(archive, item.entry, item.data_offset, sink);
        if (written > item.entry.uncompressed_size) __builtin_trap();  // output past the declared size
        total += written;
    }
    if (total > limits.max_total_size) __builtin_trap();
    return 0;
}
