#include "core/zip/zip_directory.h"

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

// Callers check that at + 2 (or + 4) lies inside the bytes.
uint16_t u16(std::span<const uint8_t> b, uint64_t at) { return read_le16(b.data() + static_cast<size_t>(at)); }
uint32_t u32(std::span<const uint8_t> b, uint64_t at) { return read_le32(b.data() + static_cast<size_t>(at)); }

// The end record is the last signature whose comment length reaches exactly to the end of the archive;
// a comment may itself contain the signature, so earlier candidates are tried too.
bool find_end_record(std::span<const uint8_t> archive, size_t& at) {
    if (archive.size() < end_record_size) return false;
    size_t last = archive.size() - end_record_size;
    size_t first = last > max_comment_size ? last - max_comment_size : 0;
    for (size_t p = last + 1; p-- > first;) {
        if (u32(archive, p) == end_record_signature && u16(archive, p + 20) == last - p) {
            at = p;
            return true;
        }
    }
    return false;
}

}  // namespace

ZipStatus read_zip_directory(std::span<const uint8_t> archive, ZipDirectory& directory) {
    directory = {};
    size_t end = 0;
    if (!find_end_record(archive, end)) return ZipStatus::malformed;
    if (end >= zip64_locator_size && u32(archive, end - zip64_locator_size) == zip64_locator_signature)
        return ZipStatus::zip64;

    uint16_t disk = u16(archive, end + 4);
    uint16_t directory_disk = u16(archive, end + 6);
    uint16_t entries_here = u16(archive, end + 8);
    uint16_t entries_total = u16(archive, end + 10);
    uint32_t size = u32(archive, end + 12);
    uint32_t offset = u32(archive, end + 16);
    if (entries_total == 0xffff || entries_here == 0xffff || size == 0xffffffff || offset == 0xffffffff)
        return ZipStatus::zip64;
    if (disk != 0 || directory_disk != 0 || entries_here != entries_total) return ZipStatus::multi_disk;
    uint64_t directory_end = uint64_t{offset} + size;
    if (directory_end > end) return ZipStatus::malformed;
    // Each header takes at least 46 bytes, so the directory's own size bounds the count.
    if (uint64_t{entries_total} * central_header_size > size) return ZipStatus::malformed;

    directory.offset = offset;
    directory.entries.reserve(entries_total);
    uint64_t at = offset;
    for (unsigned i = 0; i < entries_total; ++i) {
        if (at + central_header_size > directory_end) return ZipStatus::malformed;
        if (u32(archive, at) != central_header_signature) return ZipStatus::malformed;
        uint16_t name_size = u16(archive, at + 28);
        uint16_t extra_size = u16(archive, at + 30);
        uint16_t comment_size = u16(archive, at + 32);
        uint64_t next = at + central_header_size + name_size + extra_size + comment_size;
        if (next > directory_end) return ZipStatus::malformed;

        ZipEntry e;
        e.flags = u16(archive, at + 8);
        e.method = u16(archive, at + 10);
        e.crc32 = u32(archive, at + 16);
        e.compressed_size = u32(archive, at + 20);
        e.uncompressed_size = u32(archive, at + 24);
        e.local_header_offset = u32(archive, at + 42);
        if (e.compressed_size == 0xffffffff || e.uncompressed_size == 0xffffffff || e.local_header_offset == 0xffffffff)
            return ZipStatus::zip64;
        if (u16(archive, at + 34) != 0) return ZipStatus::multi_disk;
        auto name = archive.subspan(static_cast<size_t>(at + central_header_size), name_size);
        e.stored_name.assign(name.begin(), name.end());
        directory.entries.push_back(std::move(e));
        at = next;
    }
    return ZipStatus::ok;
}

ZipStatus locate_entry_data(std::span<const uint8_t> archive, const ZipEntry& entry, uint64_t& data_offset) {
    uint64_t at = entry.local_header_offset;
    if (at + local_header_size > archive.size()) return ZipStatus::malformed;
    if (u32(archive, at) != local_header_signature) return ZipStatus::malformed;
    uint16_t flags = u16(archive, at + 6);
    if ((flags & 0x0041) != 0) return ZipStatus::encrypted;
    if (u16(archive, at + 8) != entry.method) return ZipStatus::malformed;
    uint16_t name_size = u16(archive, at + 26);
    uint16_t extra_size = u16(archive, at + 28);
    uint64_t name_at = at + local_header_size;
    uint64_t data_at = name_at + name_size + extra_size;
    if (data_at > archive.size()) return ZipStatus::malformed;
    // A local name that differs from the central one would let the two views of the archive disagree.
    auto name = archive.subspan(static_cast<size_t>(name_at), name_size);
    if (std::string_view(reinterpret_cast<const char*>(name.data()), name.size()) != entry.stored_name)
        return ZipStatus::malformed;
    if (data_at + entry.compressed_size > archive.size()) return ZipStatus::malformed;
    data_offset = data_at;
    return ZipStatus::ok;
}
