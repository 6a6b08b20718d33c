#pragma once
// Ogg pages read from a stream's bytes wherever they lie (a file, memory): found, checked against
// their checksum, and what their headers say, above all the granule position (the frames decoded
// by the end of the page) from which a stream's length and a seek's starting page are worked out.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// Copies up to `n` bytes at `offset` into `to`; fewer only where the bytes end.
using ReadBytes = std::function<size_t(uint64_t offset, void* to, size_t n)>;

// Reads from bytes in memory, which must outlive the reader.
ReadBytes memory_reader(std::span<const uint8_t> bytes);

inline constexpr uint64_t kNoGranule = UINT64_MAX;  // no packet ends on the page
inline constexpr size_t kOggPageHeader = 27;        // before the segment table
inline constexpr size_t kLargestOggPage = kOggPageHeader + 255 + 255 * 255;

struct OggPage {
    uint64_t offset = 0;  // of its capture pattern "OggS"
    uint32_t bytes = 0;   // header, segment table and body
    uint64_t granule = kNoGranule;
    uint32_t serial = 0;
    uint8_t flags = 0;
    uint64_t end() const { return offset + bytes; }
};

// The checksum of a whole page, its own checksum field taken as zero (what the field must hold).
uint32_t ogg_page_checksum(std::span<const uint8_t> page);

// The page that starts at `offset`, whole and with the checksum it carries; nothing otherwise.
std::optional<OggPage> ogg_page_at(const ReadBytes& read, uint64_t offset);

// The first whole page of stream `serial` that ends a packet (has a granule position), starting in
// [from, to); nothing when there is none.
std::optional<OggPage> next_granule_page(const ReadBytes& read, uint32_t serial, uint64_t from, uint64_t to);

// Where the page that ends the `packets`-th packet from the start of the bytes ends: the headers of
// a stream (Vorbis has three) end there. Only page headers are read, no further than `most_bytes`.
std::optional<uint64_t> end_of_packets(const ReadBytes& read, int packets, uint64_t most_bytes);

// The granule position of the last page of stream `serial` in the first `size` bytes that ends a
// packet: the stream's length in frames. Nothing when none is found near the end.
std::optional<uint64_t> last_granule(const ReadBytes& read, uint32_t serial, uint64_t size);
