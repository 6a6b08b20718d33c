/*
 * Builds a ZIP archive of stored entries in sink order. Each entry's local header and data are
 * written at once, while its central record is gathered in memory and written at finish with the
 * end record. Every byte goes through put, which counts bytes so that later offsets are known. The
 * first failure is kept in error_, and later calls then return false. add_streamed writes its
 * header with CRC 0 and patches the real CRC in after the data.
 */
#include "core/zip/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "core/bytes/byte_order.h"

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50, kCentralSignature = 0x02014b50, kEndSignature = 0x06054b50;
constexpr uint16_t kVersion = 20;             // 2.0: what stored entries and folders need
constexpr uint16_t kUtf8Name = 0x0800;
constexpr uint16_t kStored = 0;
// DOS dates hold the year since 1980 from bit 9, the month from bit 5 and the day in the low bits,
// so this is year offset 0, month 1, day 1.
constexpr uint16_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the format's first day
constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max();
// The end record counts entries in 16 bits.
constexpr uint32_t kMostEntries = std::numeric_limits<uint16_t>::max();
constexpr size_t kLocalHeaderSize = 30, kCentralHeaderSize = 46, kEndRecordSize = 22;
// A 4-byte signature, then version, flags, method, time and date at 2 bytes each: 4 + 5 × 2 = 14.
constexpr size_t kCrcOffset = 14;  // in the local header
constexpr size_t kPieceSize = size_t{1} << 20;

// The fields a local and a central header share, from "version needed" to the extra field's length.
void common_fields(std::vector<uint8_t>& out, uint32_t crc, uint32_t size, size_t name_size) {
    // Both sizes are equal because every entry is stored. The 26 bytes written here follow the
    // 4-byte signature, giving the 30-byte local header.
    append_le16(out, kVersion);
    append_le16(out, kUtf8Name);
    append_le16(out, kStored);
    append_le16(out, 0);  // time
    append_le16(out, kDosDate1980);
    append_le32(out, crc);
    append_le32(out, size);  // compressed
    append_le32(out, size);  // uncompressed
    append_le16(out, static_cast<uint32_t>(name_size));
    append_le16(out, 0);  // extra field
}

uLong crc_of(std::span<const uint8_t> data, uLong crc = crc32(0L, Z_NULL, 0)) {
    for (std::span<const uint8_t> rest = data; !rest.empty();) {
        // crc32 takes a uInt length, so a span longer than uInt can hold is checksummed in slices,
        // with the CRC carried from one slice to the next.
        uInt piece = static_cast<uInt>(std::min<size_t>(rest.size(), std::numeric_limits<uInt>::max()));
        crc = crc32(crc, rest.data(), piece);
        rest = rest.subspan(piece);
    }
    return crc;
}

std::span<const uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool ZipWriter::fail(ZipWriteError error) {
    // Only the first error is kept. Returning false lets callers write return fail(...).
    if (error_ == ZipWriteError::none) error_ = error;
    return false;
}

bool ZipWriter::put(std::span<const uint8_t> bytes) {
    // Once the writer has failed, nothing more reaches the sink, and written_ counts only bytes
    // the sink accepted.
    if (error_ != ZipWriteError::none) return false;
    if (!sink_(bytes)) return fail(ZipWriteError::sink_failed);
    written_ += bytes.size();
    return true;
}

bool ZipWriter::fits(size_t name_size, uint64_t size) const {
    // Room is kept for the entry's central record and the end record, so that finish cannot fail for size.
    uint64_t central_after = central_.size() + kCentralHeaderSize + name_size;
    // In an empty writer, a 5-byte name and 100 bytes of data need 30 + 5 + 100 + (46 + 5) + 22 =
    // 208 bytes. The entries_ test caps the count at 65,535.
    return entries_ < kMostEntries && size <= kLargest &&
           written_ + kLocalHeaderSize + name_size + size + central_after + kEndRecordSize <= kLargest;
}

bool ZipWriter::start_entry(std::string_view utf8_name, uint64_t size, uint32_t crc) {
    if (error_ != ZipWriteError::none) return false;
    if (utf8_name.empty() || utf8_name.size() > std::numeric_limits<uint16_t>::max()) return fail(ZipWriteError::bad_name);
    if (!fits(utf8_name.size(), size)) return fail(ZipWriteError::too_large);
    std::vector<uint8_t> local;
    append_le32(local, kLocalSignature);
    // The cast keeps the size, because fits has already rejected any size above 32 bits.
    common_fields(local, crc, static_cast<uint32_t>(size), utf8_name.size());
    std::span<const uint8_t> name = bytes_of(utf8_name);
    local.insert(local.end(), name.begin(), name.end());
    return put(local);
}

void ZipWriter::record_entry(std::string_view utf8_name, uint64_t size, uint32_t crc, uint64_t offset) {
    // The record has 46 bytes before the name: signature, made-by version, the 26 shared bytes,
    // then 2 + 2 + 2 + 4 + 4 for comment length, disk, attributes and offset.
    append_le32(central_, kCentralSignature);
    append_le16(central_, kVersion);  // made by: MS-DOS and compatible, 2.0
    common_fields(central_, crc, static_cast<uint32_t>(size), utf8_name.size());
    append_le16(central_, 0);  // comment
    append_le16(central_, 0);  // disk
    append_le16(central_, 0);  // internal attributes
    append_le32(central_, 0);  // external attributes
    append_le32(central_, static_cast<uint32_t>(offset));
    std::span<const uint8_t> name = bytes_of(utf8_name);
    central_.insert(central_.end(), name.begin(), name.end());
    ++entries_;
}

bool ZipWriter::add(std::string_view utf8_name, std::span<const uint8_t> data) {
    // Taken before the header goes out, this is where the central record will point.
    const uint64_t offset = written_;
    // The CRC of the whole data is computed first, so the local header carries it and needs no
    // patch.
    const auto crc = static_cast<uint32_t>(crc_of(data));
    if (!start_entry(utf8_name, data.size(), crc) || !put(data)) return false;
    record_entry(utf8_name, data.size(), crc, offset);
    return true;
}

bool ZipWriter::add_streamed(std::string_view utf8_name, uint64_t size, const ZipDataSource& source) {
    // Without the patch sink the CRC could not reach the header, so the entry is refused before
    // any byte is written.
    if (!patch_) return fail(ZipWriteError::sink_failed);
    const uint64_t offset = written_;
    if (!start_entry(utf8_name, size, 0)) return false;
    // The buffer holds at most 1 MiB. A size of 0 gives an empty buffer, skips the loop and
    // records the initial CRC.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(size, kPieceSize)));
    uLong crc = crc32(0L, Z_NULL, 0);
    for (uint64_t left = size; left > 0;) {
        std::span<uint8_t> room = std::span(buffer).first(static_cast<size_t>(std::min<uint64_t>(left, buffer.size())));
        std::optional<size_t> got = source(room);
        // A file that ends early (it shrank meanwhile) is not the file the header describes.
        if (!got || *got == 0 || *got > room.size()) return fail(ZipWriteError::source_failed);
        // Only the bytes actually filled count toward the CRC and the sink. A short read just
        // takes another pass of the loop.
        crc = crc_of(room.first(*got), crc);
        if (!put(room.first(*got))) return false;
        left -= *got;
    }
    std::vector<uint8_t> crc_bytes;
    append_le32(crc_bytes, static_cast<uint32_t>(crc));
    // kCrcOffset skips the local header's signature and leading fields to reach its CRC field.
    if (!patch_(offset + kCrcOffset, crc_bytes)) return fail(ZipWriteError::sink_failed);
    // The central record is added only after the data and the patch have both gone through, so a
    // failed entry gets no record.
    record_entry(utf8_name, size, static_cast<uint32_t>(crc), offset);
    return true;
}

bool ZipWriter::finish() {
    if (error_ != ZipWriteError::none) return false;
    if (written_ + central_.size() + kEndRecordSize > kLargest) return fail(ZipWriteError::too_large);
    // The central directory starts where the entries' data ends, and the end record stores that
    // offset.
    auto offset = static_cast<uint32_t>(written_);
    std::vector<uint8_t> end;
    append_le32(end, kEndSignature);
    append_le16(end, 0);  // this disk
    append_le16(end, 0);  // the directory's disk
    // The same count goes in twice, for this disk and in total, since the archive is a single
    // file.
    append_le16(end, entries_);
    append_le16(end, entries_);
    append_le32(end, static_cast<uint32_t>(central_.size()));
    append_le32(end, offset);
    append_le16(end, 0);  // comment
    // The gathered central records go out only now, after every entry's data.
    return put(central_) && put(end);
}
