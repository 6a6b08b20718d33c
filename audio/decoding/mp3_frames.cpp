/*
 * Finds and describes MPEG Layer III frames. parse_mp3_header decodes one 4-byte header.
 * find_frame and scan_mp3 accept a header only when the following frames also parse and match by
 * same_stream. scan_mp3 first cuts trailing ID3v1 and APEv2 tags from the end, then looks through
 * the first 64 KiB after the ID3v2 tags for a frame confirmed by two more. It reads any Xing/Info
 * or VBRI header for an exact frame count and seek table, and otherwise estimates the count from
 * the bit rate. mp3_seek_offset turns a frame number into a byte offset from that Mp3Stream.
 */
#include "audio/decoding/mp3_frames.h"

#include <algorithm>
#include <cstring>

#include "core/bytes/byte_order.h"
#include "audio/decoding/id3_tags.h"

namespace {

// Bit rates in kbit/s, indexed by the header's 4-bit bit-rate field; parse_mp3_header rejects
// indexes 0 and 15 before using them.
constexpr int kBitratesV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kBitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
// MPEG-1 rates by the 2-bit field; MPEG-2 halves them and MPEG-2.5 quarters them (see the
// sample-rate line in parse_mp3_header).
constexpr int kRatesV1[3] = {44100, 48000, 32000};

// How far past the tags the first frame may start: some encoders leave junk or padding there.
constexpr uint64_t kSearchLimit = 64 * 1024;

// The Xing/Info tag sits after the side information, whose size depends on version and channels.
size_t side_info_bytes(const Mp3FrameHeader& h) {
    if (h.version == 10) return h.channels == 1 ? 17 : 32;
    return h.channels == 1 ? 9 : 17;
}

struct InfoFrame {
    uint64_t frames = 0;
    bool has_toc = false;
    uint8_t toc[100] = {};
};

// A Xing/Info or VBRI header in the frame at `p` (of `size` bytes).
std::optional<InfoFrame> read_info_frame(const uint8_t* p, size_t size, const Mp3FrameHeader& h) {
    InfoFrame info;
    // The header is 4 bytes and the side information follows it, so for MPEG-1 stereo the tag is
    // looked for at byte 36.
    size_t at = 4 + side_info_bytes(h);
    if (at + 8 <= size && (std::memcmp(p + at, "Xing", 4) == 0 || std::memcmp(p + at, "Info", 4) == 0)) {
        // Flag 1 means a frame count follows, flag 2 a byte count (skipped) and flag 4 a 100-entry
        // table, kept only when the whole table fits in `size`.
        uint32_t flags = read_be32(p + at + 4);
        size_t field = at + 8;
        if (flags & 1) {
            if (field + 4 > size) return std::nullopt;
            info.frames = read_be32(p + field);
            field += 4;
        }
        if (flags & 2) field += 4;  // byte count
        if ((flags & 4) && field + 100 <= size) {
            info.has_toc = true;
            std::memcpy(info.toc, p + field, 100);
        }
        return info;
    }
    constexpr size_t kVbri = 4 + 32;
    if (kVbri + 18 <= size && std::memcmp(p + kVbri, "VBRI", 4) == 0) {
        // The VBRI tag sits at a fixed 36 bytes, and its frame count lies 14 bytes past the tag.
        info.frames = read_be32(p + kVbri + 14);
        return info;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Mp3FrameHeader> parse_mp3_header(const uint8_t* p) {
    // The frame sync: eleven set bits.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    int version_bits = (p[1] >> 3) & 3;
    int layer_bits = (p[1] >> 1) & 3;
    int bitrate_index = p[2] >> 4;
    int rate_index = (p[2] >> 2) & 3;
    // Version field 1 and rate index 3 are reserved; a layer field of 1 means Layer III.
    if (version_bits == 1 || layer_bits != 1 || rate_index == 3) return std::nullopt;
    if (bitrate_index == 0 || bitrate_index == 15) return std::nullopt;
    if ((p[3] & 3) == 2) return std::nullopt;  // reserved emphasis

    Mp3FrameHeader h;
    // Field 3 is MPEG-1, field 2 MPEG-2, and field 0 (the one value left) MPEG-2.5.
    h.version = version_bits == 3 ? 10 : version_bits == 2 ? 20 : 25;
    h.bitrate = (h.version == 10 ? kBitratesV1 : kBitratesV2)[bitrate_index] * 1000;
    h.sample_rate = kRatesV1[rate_index] / (h.version == 10 ? 1 : h.version == 20 ? 2 : 4);
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    h.samples_per_frame = h.version == 10 ? 1152 : 576;
    bool padding = (p[2] >> 1) & 1;
    // Integer arithmetic. At MPEG-1, 128 kbit/s, 44100 Hz: 1152 / 8 = 144, then 144 × 128000 /
    // 44100 = 417, and 418 with padding.
    h.frame_bytes = static_cast<uint32_t>(h.samples_per_frame / 8 * h.bitrate / h.sample_rate + (padding ? 1 : 0));
    // A cleared protection bit means a CRC follows the header.
    h.has_crc = !(p[1] & 1);
    return h;
}

bool same_stream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
    // Bit rate and channels may change from frame to frame, so frames of a variable-bit-rate
    // stream still match.
    return a.version == b.version && a.sample_rate == b.sample_rate;
}

std::optional<size_t> find_frame(std::span<const uint8_t> bytes, const Mp3FrameHeader& like) {
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        auto h = parse_mp3_header(&bytes[at]);
        if (!h || !same_stream(*h, like)) continue;
        size_t next = at + h->frame_bytes;
        if (next == bytes.size()) return at;
        // A candidate whose following frame runs past the buffer is skipped, so a frame cut off at
        // the end is not reported.
        if (next + 4 > bytes.size()) continue;
        auto n = parse_mp3_header(&bytes[next]);
        if (n && same_stream(*n, *h)) return at;
    }
    return std::nullopt;
}

std::optional<Mp3Stream> scan_mp3(std::span<const uint8_t> head, uint64_t head_offset, std::span<const uint8_t> tail,
                                  uint64_t file_size) {
    Mp3Stream s;
    s.id3v2_bytes = head_offset;
    uint64_t end = file_size;
    // ID3v1 is checked first, so the APE footer is then looked for in the bytes just before it.
    // The min keeps `end` from going below zero in very short files.
    if (is_id3v1(tail)) {
        s.has_id3v1 = true;
        end -= std::min<uint64_t>(end, kId3v1Size);
        tail = tail.first(tail.size() - kId3v1Size);
    }
    end -= std::min<uint64_t>(end, apev2_size(tail));
    // No bytes are left for audio between the leading and trailing tags.
    if (head_offset >= end) return std::nullopt;
    s.audio_end = end;

    // Offsets below are relative to head_offset; `limit` keeps the trailing tags out.
    uint64_t span_end = end - head_offset;
    std::span<const uint8_t> audio = head.first(static_cast<size_t>(std::min<uint64_t>(head.size(), span_end)));
    uint64_t limit = std::min<uint64_t>(audio.size(), kSearchLimit);
    for (uint64_t at = 0; at + 4 <= limit; ++at) {
        auto h = parse_mp3_header(&audio[at]);
        if (!h) continue;
        // The first frame must be followed by two more of the same stream, unless the audio ends first.
        uint64_t next = at + h->frame_bytes;
        int confirmed = 0;
        // Confirmation stops at the trailing tags or where `head` runs out. A frame that ends
        // exactly at span_end counts as confirmed, so a stream of one or two frames is still
        // found, while running out of `head` early rejects the candidate.
        for (; confirmed < 2 && next < span_end && next + 4 <= audio.size(); ++confirmed) {
            auto n = parse_mp3_header(&audio[next]);
            if (!n || !same_stream(*n, *h)) break;
            next += n->frame_bytes;
        }
        if (confirmed < 2 && next != span_end) continue;

        s.first = *h;
        uint64_t start = at;
        // The Xing/VBRI check sees only the part of the frame that `head` holds.
        size_t in_head = static_cast<size_t>(std::min<uint64_t>(h->frame_bytes, audio.size() - at));
        if (auto info = read_info_frame(&audio[at], in_head, *h)) {
            // The info frame holds no audio: the stream starts with the frame after it.
            start = at + h->frame_bytes;
            s.frame_count = info->frames;
            // A count of 0 says nothing, so the estimate below is used instead.
            s.frame_count_exact = info->frames != 0;
            s.has_toc = info->has_toc;
            std::memcpy(s.toc, info->toc, sizeof s.toc);
            if (start + 4 <= audio.size()) {
                if (auto after = parse_mp3_header(&audio[start]); after && same_stream(*after, *h)) s.first = *after;
            }
        }
        if (start >= span_end) return std::nullopt;
        s.audio_start = head_offset + start;
        if (!s.frame_count_exact) {
            // Constant bit rate: the frames share the bytes evenly (padding spreads the remainder).
            double per_frame = static_cast<double>(s.first.samples_per_frame) / 8 * s.first.bitrate / s.first.sample_rate;
            s.frame_count = static_cast<uint64_t>(static_cast<double>(end - s.audio_start) / per_frame + 0.5);
            if (s.frame_count == 0) s.frame_count = 1;
        }
        return s;
    }
    return std::nullopt;
}

std::optional<Mp3Stream> scan_mp3(std::span<const uint8_t> file) {
    uint64_t tags = id3v2_size(file);
    if (tags >= file.size()) return std::nullopt;
    // The tail is the file's last 512 bytes, or the whole file when it is shorter.
    size_t tail = std::min<size_t>(file.size(), 512);
    return scan_mp3(file.subspan(static_cast<size_t>(tags)), tags, file.last(tail), file.size());
}

uint64_t mp3_seek_offset(const Mp3Stream& s, uint64_t frame) {
    // Frame 0, or a stream with no frame count, starts at the first audio frame.
    if (frame == 0 || s.frame_count == 0) return s.audio_start;
    double bytes = static_cast<double>(s.audio_end - s.audio_start);
    double fraction = std::min(1.0, static_cast<double>(frame) / static_cast<double>(s.frame_count));
    double offset = fraction * bytes;
    if (s.has_toc) {
        // The table maps each percent of the time to a 1/256 share of the bytes.
        double percent = fraction * 100;
        // Interpolates inside one percent. With a fraction of 0.505, i is 50 and the offset is
        // halfway between toc[50] and toc[51], scaled by bytes / 256. The last entry interpolates
        // toward 256, the end of the audio.
        int i = std::min(99, static_cast<int>(percent));
        double a = s.toc[i];
        double b = i < 99 ? s.toc[i + 1] : 256.0;
        offset = (a + (b - a) * (percent - i)) / 256.0 * bytes;
    }
    uint64_t at = s.audio_start + static_cast<uint64_t>(offset);
    // The offset is capped at the end of the audio.
    return std::min(at, s.audio_end);
}
