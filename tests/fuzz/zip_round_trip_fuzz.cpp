// The ZIP writer into the reader: entries made from arbitrary bytes (their data, sizes, the pieces a
// streamed entry arrives in, whether it is streamed at all, folders in their names) are written and
// read back. Whatever the writer completes, the reader plans without a complaint and gives back every
// entry, name and bytes, in order; the archive has exactly the size the format gives it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/zip/zip_inflate.h"
#include "core/zip/zip_plan.h"
#include "core/zip/zip_writer.h"

namespace {

struct Entry {
    std::string name, data;
    bool streamed = false;
    size_t piece = 1;  // the most a streamed entry's source gives at once
};

// Reads the input as entries: a control byte (streamed, a folder, the piece size), a data length
// byte, the data. Names are made from the entry's number, so they are safe and distinct.
std::vector<Entry> entries_of(std::span<const uint8_t> input) {
    std::vector<Entry> entries;
    while (input.size() >= 2 && entries.size() < 64) {
        Entry e;
        const uint8_t control = input[0];
        const size_t length = std::min<size_t>(input[1] * size_t{61}, input.size() - 2);
        e.streamed = control & 1;
        e.piece = 1 + (control >> 2) * size_t{37};
        e.name = ((control & 2) ? "d" + std::to_string(entries.size() % 3) + "/" : "") + "e" + std::to_string(entries.size()) + ".wav";
        e.data.assign(input.begin() + 2, input.begin() + 2 + static_cast<std::ptrdiff_t>(length));
        input = input.subspan(2 + length);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string as_stored(std::string_view stored, bool utf8) { return utf8 ? std::string(stored) : std::string(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<Entry> entries = entries_of({data, size});
    std::vector<uint8_t> archive;
    ZipWriter writer([&](std::span<const uint8_t> piece) {
                         archive.insert(archive.end(), piece.begin(), piece.end());
                         return true;
                     },
                     [&](uint64_t offset, std::span<const uint8_t> piece) {
                         if (offset + piece.size() > archive.size()) std::abort();  // only what was written is patched
                         std::copy(piece.begin(), piece.end(), archive.begin() + static_cast<std::ptrdiff_t>(offset));
                         return true;
                     });
    uint64_t expected_size = 22;
    for (const Entry& e : entries) {
        bool added = false;
        if (e.streamed) {
            size_t at = 0;
            added = writer.add_streamed(e.name, e.data.size(), [&](std::span<uint8_t> buffer) -> std::optional<size_t> {
                size_t n = std::min({e.piece, buffer.size(), e.data.size() - at});
                std::copy_n(e.data.begin() + static_cast<std::ptrdiff_t>(at), n, buffer.begin());
                at += n;
                return n;
            });
        } else {
            added = writer.add(e.name, {reinterpret_cast<const uint8_t*>(e.data.data()), e.data.size()});
        }
        if (!added) std::abort();  // nothing here nears the format's limits
        expected_size += 30 + 46 + 2 * e.name.size() + e.data.size();
    }
    if (!writer.finish() || archive.size() != expected_size) std::abort();

    std::vector<ZipItem> items;
    if (plan_extraction(archive, ZipLimits{}, as_stored, items) != ZipStatus::ok || items.size() != entries.size()) std::abort();
    for (size_t i = 0; i < items.size(); ++i) {
        std::string read;
        auto sink = [&](std::span<const uint8_t> piece) {
            read.append(piece.begin(), piece.end());
            return true;
        };
        if (items[i].path != entries[i].name || items[i].is_directory) std::abort();
        if (inflate_entry(archive, items[i].entry, items[i].data_offset, sink) != ZipStatus::ok || read != entries[i].data) std::abort();
    }
    return 0;
}
