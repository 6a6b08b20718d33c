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
constexpr uint16_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the format's first day
constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kMostEntries = std::numeric_limits<uint16_t>::max();

// The fields a local and a central header share, from "version needed" to the extra field's length.
void common_fields(std::vector<uint8_t>& out, uint32_t crc, uint32_t size, size_t name_size) {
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

}  // namespace

bool ZipWriter::put(std::span<const uint8_t> bytes) {
    if (failed_ || !sink_(bytes)) return !(failed_ = true);
    written_ += bytes.size();
    return true;
}

bool ZipWriter::add(std::string_view utf8_name, std::span<const uint8_t> data) {
    if (failed_ || utf8_name.empty() || utf8_name.size() > std::numeric_limits<uint16_t>::max() || entries_ == kMostEntries ||
        data.size() > kLargest || written_ + 30 + utf8_name.size() + data.size() > kLargest)
        return !(failed_ = true);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (std::span<const uint8_t> rest = data; !rest.empty();) {
        uInt piece = static_cast<uInt>(std::min<size_t>(rest.size(), std::numeric_limits<uInt>::max()));
        crc = crc32(crc, rest.data(), piece);
        rest = rest.subspan(piece);
    }
    auto size = static_cast<uint32_t>(data.size());
    auto offset = static_cast<uint32_t>(written_);
    auto name = std::span(reinterpret_cast<const uint8_t*>(utf8_name.data()), utf8_name.size());

    std::vector<uint8_t> local;
    append_le32(local, kLocalSignature);
    common_fields(local, static_cast<uint32_t>(crc), size, name.size());
    local.insert(local.end(), name.begin(), name.end());

    append_le32(central_, kCentralSignature);
    append_le16(central_, kVersion);  // made by: MS-DOS and compatible, 2.0
    common_fields(central_, static_cast<uint32_t>(crc), size, name.size());
    append_le16(central_, 0);  // comment
    append_le16(central_, 0);  // disk
    append_le16(central_, 0);  // internal attributes
    append_le32(central_, 0);  // external attributes
    append_le32(central_, offset);
    central_.insert(central_.end(), name.begin(), name.end());
    ++entries_;
    return put(local) && put(data);
}

bool ZipWriter::finish() {
    if (failed_ || written_ + central_.size() + 22 > kLargest) return !(failed_ = true);
    auto offset = static_cast<uint32_t>(written_);
    std::vector<uint8_t> end;
    append_le32(end, kEndSignature);
    append_le16(end, 0);  // this disk
    append_le16(end, 0);  // the directory's disk
    append_le16(end, entries_);
    append_le16(end, entries_);
    append_le32(end, static_cast<uint32_t>(central_.size()));
    append_le32(end, offset);
    append_le16(end, 0);  // comment
    return put(central_) && put(end);
}
