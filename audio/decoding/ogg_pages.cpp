#include "audio/decoding/ogg_pages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/bytes/byte_order.h"

namespace {

constexpr size_t kMostSegments = 255;
constexpr size_t kChecksumAt = 22;
constexpr size_t kScanPiece = 16 * 1024;      // bytes looked through at a time for a capture pattern
constexpr uint64_t kFirstTailLook = 64 * 1024;  // how far back from the end the last page is looked for first
constexpr uint64_t kLongestTailLook = 4u << 20;
constexpr uint8_t kLacingEnd = 255;  // a segment shorter than this ends its packet

// The Ogg checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0.
const std::array<uint32_t, 256>& crc_table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

uint32_t crc_update(uint32_t crc, const uint8_t* bytes, size_t n) {
    const auto& table = crc_table();
    for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFF];
    return crc;
}

uint64_t read_le64(const uint8_t* p) { return read_le32(p) | static_cast<uint64_t>(read_le32(p + 4)) << 32; }

// The header and segment table at `offset`, as far as they go; empty when no page starts there.
std::vector<uint8_t> page_head(const ReadBytes& read, uint64_t offset) {
    std::vector<uint8_t> head(kOggPageHeader + kMostSegments);
    head.resize(read(offset, head.data(), head.size()));
    if (head.size() < kOggPageHeader || std::memcmp(head.data(), "OggS", 4) != 0 || head[4] != 0) return {};
    size_t table_end = kOggPageHeader + head[kOggPageHeader - 1];
    if (head.size() < table_end) return {};
    head.resize(table_end);
    return head;
}

size_t body_bytes(const std::vector<uint8_t>& head) {
    size_t body = 0;
    for (size_t i = kOggPageHeader; i < head.size(); ++i) body += head[i];
    return body;
}

// The first capture pattern in [from, to), where a page may start.
std::optional<uint64_t> next_capture(const ReadBytes& read, uint64_t from, uint64_t to) {
    std::vector<uint8_t> piece(kScanPiece + 3);
    for (uint64_t at = from; at < to; at += kScanPiece) {
        piece.resize(kScanPiece + 3);
        piece.resize(read(at, piece.data(), piece.size()));
        for (size_t i = 0; i + 4 <= piece.size() && i < kScanPiece && at + i < to; ++i)
            if (std::memcmp(&piece[i], "OggS", 4) == 0) return at + i;
        if (piece.size() < kScanPiece + 3) break;
    }
    return std::nullopt;
}

}  // namespace

ReadBytes memory_reader(std::span<const uint8_t> bytes) {
    return [bytes](uint64_t offset, void* to, size_t n) -> size_t {
        if (offset >= bytes.size() || n == 0) return 0;
        n = static_cast<size_t>(std::min<uint64_t>(n, bytes.size() - offset));
        std::memcpy(to, bytes.data() + offset, n);
        return n;
    };
}

uint32_t ogg_page_checksum(std::span<const uint8_t> page) {
    if (page.size() < kChecksumAt + 4) return crc_update(0, page.data(), page.size());
    const uint8_t zero[4] = {};
    uint32_t crc = crc_update(0, page.data(), kChecksumAt);
    crc = crc_update(crc, zero, 4);
    return crc_update(crc, page.data() + kChecksumAt + 4, page.size() - kChecksumAt - 4);
}

std::optional<OggPage> ogg_page_at(const ReadBytes& read, uint64_t offset) {
    std::vector<uint8_t> head = page_head(read, offset);
    if (head.empty()) return std::nullopt;
    std::vector<uint8_t> body(body_bytes(head));
    if (!body.empty() && read(offset + head.size(), body.data(), body.size()) != body.size()) return std::nullopt;
    uint32_t carried = read_le32(&head[kChecksumAt]);
    std::memset(&head[kChecksumAt], 0, 4);
    if (crc_update(crc_update(0, head.data(), head.size()), body.data(), body.size()) != carried) return std::nullopt;
    OggPage page;
    page.offset = offset;
    page.bytes = static_cast<uint32_t>(head.size() + body.size());
    page.flags = head[5];
    page.granule = read_le64(&head[6]);
    page.serial = read_le32(&head[14]);
    // A page on which no packet ends says so with -1; any other value means the same there.
    bool ends_packet = false;
    for (size_t i = kOggPageHeader; i < head.size(); ++i) ends_packet = ends_packet || head[i] < kLacingEnd;
    if (!ends_packet) page.granule = kNoGranule;
    return page;
}

std::optional<OggPage> next_granule_page(const ReadBytes& read, uint32_t serial, uint64_t from, uint64_t to) {
    for (uint64_t at = from; at < to;) {
        // Pages follow one another: the next one is tried where the last ended before it is looked for.
        std::optional<OggPage> page = ogg_page_at(read, at);
        if (!page) {
            // Not a page here (a pattern inside a page's body, damage): the next pattern.
            std::optional<uint64_t> capture = next_capture(read, at + 1, to);
            if (!capture) return std::nullopt;
            at = *capture;
            continue;
        }
        if (page->serial == serial && page->granule != kNoGranule) return page;
        at = page->end();
    }
    return std::nullopt;
}

std::optional<uint64_t> end_of_packets(const ReadBytes& read, int packets, uint64_t most_bytes) {
    int ended = 0;
    for (uint64_t at = 0; at < most_bytes;) {
        std::vector<uint8_t> head = page_head(read, at);
        if (head.empty()) return std::nullopt;
        for (size_t i = kOggPageHeader; i < head.size(); ++i) ended += head[i] < kLacingEnd ? 1 : 0;
        at += head.size() + body_bytes(head);
        if (ended >= packets) return at <= most_bytes ? std::optional<uint64_t>(at) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<uint64_t> last_granule(const ReadBytes& read, uint32_t serial, uint64_t size) {
    for (uint64_t look = kFirstTailLook; look <= kLongestTailLook; look *= 4) {
        uint64_t from = size > look ? size - look : 0;
        std::optional<uint64_t> granule;
        for (auto page = next_granule_page(read, serial, from, size); page; page = next_granule_page(read, serial, page->end(), size))
            granule = page->granule;
        if (granule || from == 0) return granule;
    }
    return std::nullopt;
}
