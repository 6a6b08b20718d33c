#include "core/zip/zip_directory.h"

#include <algorithm>
#include <vector>

#include "core/bytes/byte_order.h"

namespace {

constexpr uint32_t local_header_signature = 0x04034b50;
constexpr uint32_t central_header_signature = 0x02014b50;
constexpr uint32_t end_record_signature = 0x06054b50;
constexpr uint32_t zip64_locator_signature = 0x07064b50;
constexpr size_t local_header_size = 30;
constexpr size_t central_header_size = 46;
constexpr size_t end_record_size = 22;
constexpr size_t zip64_locator_size = 20;
constexpr size_t max_comment_size = 0xffff;
// The central directory is read through a window of this size: one read for many headers.
constexpr size_t directory_window = 64 * 1024;

// Callers check that at + 2 (or + 4) lies inside the bytes.
uint16_t u16(std::span<const uint8_t> b, uint64_t at) { return read_le16(b.data() + static_cast<size_t>(at)); }
uint32_t u32(std::span<const uint8_t> b, uint64_t at) { return read_le32(b.data() + static_cast<size_t>(at)); }

// The end record is the last signature whose comment length reaches exactly to the end of the archive;
// a comment may itself contain the signature, so earlier candidates are tried too. `tail` is the end
// of the archive, long enough for the longest comment.
bool find_end_record(std::span<const uint8_t> tail, size_t& at) {
    if (tail.size() < end_record_size) return false;
    size_t last = tail.size() - end_record_size;
    size_t first = last > max_comment_size ? last - max_comment_size : 0;
    for (size_t p = last + 1; p-- > first;) {
        if (u32(tail, p) == end_record_signature && u16(tail, p + 20) == last - p) {
            at = p;
            return true;
        }
    }
    return false;
}

// The central directory, read front to back through a window of the archive.
class DirectoryReader {
public:
    DirectoryReader(const ZipSource& archive, uint64_t end) : archive_(archive), end_(end) {}

    // The `size` bytes at `at`, which the caller has checked lie before the directory's end.
    ZipStatus bytes(uint64_t at, size_t size, std::span<const uint8_t>& out) {
        if (at < start_ || at + size > start_ + window_.size()) {
            window_.resize(static_cast<size_t>(std::min<uint64_t>(std::max(size, directory_window), end_ - at)));
            start_ = at;
            if (ZipStatus s = read_zip_bytes(archive_, at, window_); s != ZipStatus::ok) return s;
        }
        out = std::span<const uint8_t>(window_).subspan(static_cast<size_t>(at - start_), size);
        return ZipStatus::ok;
    }

private:
    const ZipSource& archive_;
    uint64_t end_;
    uint64_t start_ = 0;
    std::vector<uint8_t> window_;
};

ZipStatus read_central_header(DirectoryReader& reader, uint64_t& at, uint64_t directory_end, ZipEntry& e) {
    if (at + central_header_size > directory_end) return ZipStatus::malformed;
    std::span<const uint8_t> h;
    if (ZipStatus s = reader.bytes(at, central_header_size, h); s != ZipStatus::ok) return s;
    if (u32(h, 0) != central_header_signature) return ZipStatus::malformed;
    uint16_t name_size = u16(h, 28);
    uint16_t extra_size = u16(h, 30);
    uint16_t comment_size = u16(h, 32);
    uint64_t next = at + central_header_size + name_size + extra_size + comment_size;
    if (next > directory_end) return ZipStatus::malformed;

    e.flags = u16(h, 8);
    e.method = u16(h, 10);
    e.crc32 = u32(h, 16);
    e.compressed_size = u32(h, 20);
    e.uncompressed_size = u32(h, 24);
    e.local_header_offset = u32(h, 42);
    if (e.compressed_size == 0xffffffff || e.uncompressed_size == 0xffffffff || e.local_header_offset == 0xffffffff)
        return ZipStatus::zip64;
    if (u16(h, 34) != 0) return ZipStatus::multi_disk;
    std::span<const uint8_t> name;
    if (ZipStatus s = reader.bytes(at + central_header_size, name_size, name); s != ZipStatus::ok) return s;
    e.stored_name.assign(name.begin(), name.end());
    at = next;
    return ZipStatus::ok;
}

}  // namespace

ZipStatus read_zip_directory(const ZipSource& archive, ZipDirectory& directory, uint32_t most_entries) {
    directory = {};
    std::vector<uint8_t> tail(static_cast<size_t>(std::min<uint64_t>(archive.size(), end_record_size + max_comment_size)));
    const uint64_t tail_start = archive.size() - tail.size();
    if (ZipStatus s = read_zip_bytes(archive, tail_start, tail); s != ZipStatus::ok) return s;
    size_t in_tail = 0;
    if (!find_end_record(tail, in_tail)) return ZipStatus::malformed;
    const uint64_t end = tail_start + in_tail;
    if (end >= zip64_locator_size) {
        std::vector<uint8_t> locator(4);
        if (ZipStatus s = read_zip_bytes(archive, end - zip64_locator_size, locator); s != ZipStatus::ok) return s;
        if (u32(locator, 0) == zip64_locator_signature) return ZipStatus::zip64;
    }

    uint16_t disk = u16(tail, in_tail + 4);
    uint16_t directory_disk = u16(tail, in_tail + 6);
    uint16_t entries_here = u16(tail, in_tail + 8);
    uint16_t entries_total = u16(tail, in_tail + 10);
    uint32_t size = u32(tail, in_tail + 12);
    uint32_t offset = u32(tail, in_tail + 16);
    if (entries_total == 0xffff || entries_here == 0xffff || size == 0xffffffff || offset == 0xffffffff)
        return ZipStatus::zip64;
    if (disk != 0 || directory_disk != 0 || entries_here != entries_total) return ZipStatus::multi_disk;
    // Told by the end record alone: nothing of the directory is read.
    if (entries_total > most_entries) return ZipStatus::too_many_entries;
    uint64_t directory_end = uint64_t{offset} + size;
    if (directory_end > end) return ZipStatus::malformed;
    // Each header takes at least 46 bytes, so the directory's own size bounds the count.
    if (uint64_t{entries_total} * central_header_size > size) return ZipStatus::malformed;

    directory.offset = offset;
    directory.entries.reserve(entries_total);
    DirectoryReader reader(archive, directory_end);
    uint64_t at = offset;
    for (unsigned i = 0; i < entries_total; ++i) {
        ZipEntry e;
        if (ZipStatus s = read_central_header(reader, at, directory_end, e); s != ZipStatus::ok) return s;
        directory.entries.push_back(std::move(e));
    }
    return ZipStatus::ok;
}

ZipStatus locate_entry_data(const ZipSource& archive, const ZipEntry& entry, uint64_t& data_offset) {
    uint64_t at = entry.local_header_offset;
    std::vector<uint8_t> header(local_header_size);
    if (ZipStatus s = read_zip_bytes(archive, at, header); s != ZipStatus::ok) return s;
    if (u32(header, 0) != local_header_signature) return ZipStatus::malformed;
    uint16_t flags = u16(header, 6);
    if ((flags & 0x0041) != 0) return ZipStatus::encrypted;
    if (u16(header, 8) != entry.method) return ZipStatus::malformed;
    uint16_t name_size = u16(header, 26);
    uint16_t extra_size = u16(header, 28);
    uint64_t name_at = at + local_header_size;
    uint64_t data_at = name_at + name_size + extra_size;
    if (data_at > archive.size()) return ZipStatus::malformed;
    // A local name that differs from the central one would let the two views of the archive disagree.
    std::string name(name_size, '\0');
    if (ZipStatus s = read_zip_bytes(archive, name_at, std::span(reinterpret_cast<uint8_t*>(name.data()), name.size()));
        s != ZipStatus::ok)
        return s;
    if (name != entry.stored_name) return ZipStatus::malformed;
    if (data_at + entry.compressed_size > archive.size()) return ZipStatus::malformed;
    data_offset = data_at;
    return ZipStatus::ok;
}
