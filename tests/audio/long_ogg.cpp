/*
 * Builds a long Ogg Vorbis stream from a short one by writing its header pages once and then its
 * audio pages `copies` times, rewriting each copied page's header so the result reads as one
 * stream. pages_of splits the input: it finds where the three header packets end, then walks every
 * later page to record its offset and size, the first audio page's sequence number and the last
 * granule position. write_long_ogg renumbers pages continuously, shifts granules by whole copies,
 * moves the end-of-stream flag to the final page and recomputes each checksum. The file and memory
 * writers are sinks over it, and copies_for_bytes sizes a request from the same split.
 */
#include "tests/audio/long_ogg.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "audio/decoding/ogg_pages.h"
#include "core/bytes/byte_order.h"

namespace {

constexpr uint8_t kEndOfStream = 0x04;
// Byte offsets inside an Ogg page header: the 64-bit little-endian granule position, the page
// sequence number and the CRC.
constexpr size_t kGranuleAt = 6, kSequenceAt = 18, kChecksumAt = 22;
constexpr int kHeaderPackets = 3;

struct Pages {
    size_t audio_start = 0;                // the first byte after the header pages
    std::vector<std::pair<size_t, size_t>> audio;  // offset and size of every audio page
    uint64_t granule = 0;                  // the last page's: frames in one copy
    uint32_t sequence = 0;                 // of the first audio page
};

Pages pages_of(const std::vector<uint8_t>& ogg) {
    ReadBytes read = memory_reader(ogg);
    std::optional<uint64_t> headers_end = end_of_packets(read, kHeaderPackets, ogg.size());
    if (!headers_end) throw std::runtime_error("no Ogg Vorbis headers");
    Pages p;
    p.audio_start = static_cast<size_t>(*headers_end);
    for (uint64_t at = *headers_end; at < ogg.size();) {
        std::optional<OggPage> page = ogg_page_at(read, at);
        if (!page) throw std::runtime_error("a damaged Ogg page");
        // Only the first audio page's number is kept, so the copies are numbered on from it.
        if (p.audio.empty()) p.sequence = read_le32(&ogg[static_cast<size_t>(at) + kSequenceAt]);
        p.audio.emplace_back(static_cast<size_t>(at), page->bytes);
        // Pages where no packet ends carry kNoGranule; skipping them keeps the last real position.
        if (page->granule != kNoGranule) p.granule = page->granule;
        at = page->end();
    }
    return p;
}

void put_le32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void write_long_ogg(const std::vector<uint8_t>& ogg, uint64_t copies, const std::function<void(const uint8_t*, size_t)>& write) {
    Pages p = pages_of(ogg);
    write(ogg.data(), p.audio_start);
    uint32_t sequence = p.sequence;
    std::vector<uint8_t> page;
    for (uint64_t copy = 0; copy < copies; ++copy) {
        for (size_t i = 0; i < p.audio.size(); ++i) {
            auto [offset, bytes] = p.audio[i];
            // A working copy is edited, so `ogg` stays intact for the copies after this one.
            page.assign(ogg.begin() + static_cast<std::ptrdiff_t>(offset), ogg.begin() + static_cast<std::ptrdiff_t>(offset + bytes));
            bool last = copy + 1 == copies && i + 1 == p.audio.size();
            // Byte 5 holds the header flags: with 2 copies of 3 audio pages, only copy 1's page 2
            // keeps the end-of-stream bit.
            page[5] = static_cast<uint8_t>(last ? page[5] | kEndOfStream : page[5] & ~kEndOfStream);
            uint64_t granule = read_le32(&page[kGranuleAt]) | uint64_t{read_le32(&page[kGranuleAt + 4])} << 32;
            // With 44100 frames in one copy, a granule of 22050 in copy 2 becomes 22050 + 2 *
            // 44100 = 110250.
            if (granule != kNoGranule) granule += copy * p.granule;
            put_le32(&page[kGranuleAt], static_cast<uint32_t>(granule));
            put_le32(&page[kGranuleAt + 4], static_cast<uint32_t>(granule >> 32));
            put_le32(&page[kSequenceAt], sequence++);
            // The CRC is computed last, once every other header byte it covers is final.
            put_le32(&page[kChecksumAt], ogg_page_checksum(page));
            write(page.data(), page.size());
        }
    }
}

bool write_long_ogg_file(const std::filesystem::path& path, const std::vector<uint8_t>& ogg, uint64_t copies) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    write_long_ogg(ogg, copies, [&out](const uint8_t* bytes, size_t n) { out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n)); });
    out.close();
    // Closing flushes, so `fail` also reports a write that failed during the flush.
    return !out.fail();
}

std::vector<uint8_t> long_ogg(const std::vector<uint8_t>& ogg, uint64_t copies) {
    std::vector<uint8_t> out;
    write_long_ogg(ogg, copies, [&out](const uint8_t* bytes, size_t n) { out.insert(out.end(), bytes, bytes + n); });
    return out;
}

uint64_t copies_for_bytes(const std::vector<uint8_t>& ogg, uint64_t bytes) {
    Pages p = pages_of(ogg);
    uint64_t audio = ogg.size() - p.audio_start;
    // Rounds up: with 4000 header bytes, 10000 audio bytes and 25000 requested, (21000 + 9999) /
    // 10000 = 3 copies, 34000 bytes.
    return bytes <= p.audio_start ? 1 : (bytes - p.audio_start + audio - 1) / audio;
}
