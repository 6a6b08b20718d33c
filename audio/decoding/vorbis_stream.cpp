#include "audio/decoding/vorbis_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "core/bytes/byte_order.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace {

// Ample for the setup of any ordinary stream (44.1 kHz stereo needs about 180 KB, 48 kHz 5.1 about
// 460 KB).
constexpr size_t kDecoderMemory = 1u << 20;
constexpr uint32_t kMaxSampleRate = 768000;
// An Ogg page header of one segment, then the Vorbis identification packet's type and name.
constexpr size_t kPageHeader = 27;
constexpr size_t kFirstPacket = kPageHeader + 1;
constexpr uint8_t kIdentificationPacket = 1;
constexpr uint8_t kCommentPacket = 3;
constexpr size_t kIdentificationBytes = 30;  // alone on the first page
constexpr size_t kPacketName = 7;            // type and "vorbis"
constexpr uint8_t kContinuedPacket = 1;      // page header flag
constexpr size_t kLacingEnd = 255;           // a segment shorter than this ends its packet

// The comment packet as stb_vorbis assembles it: from the first segment of the second page on,
// continued on following pages. nullopt for a page structure it would read differently.
std::optional<std::vector<uint8_t>> comment_packet(std::span<const uint8_t> file) {
    std::vector<uint8_t> packet;
    size_t at = kFirstPacket + kIdentificationBytes;
    for (bool first_page = true;; first_page = false) {
        if (at + kPageHeader > file.size()) return std::nullopt;
        const uint8_t* page = &file[at];
        if (!is_ogg(file.subspan(at)) || page[4] != 0) return std::nullopt;
        if (!first_page && !(page[5] & kContinuedPacket)) return std::nullopt;
        size_t segments = page[kPageHeader - 1];
        size_t body = at + kPageHeader + segments;
        if (segments == 0 || body > file.size()) return std::nullopt;
        for (size_t i = 0; i < segments; ++i) {
            size_t length = page[kPageHeader + i];
            if (body + length > file.size()) return std::nullopt;
            packet.insert(packet.end(), &file[body], &file[body] + length);
            body += length;
            if (length < kLacingEnd) return packet;
        }
        at = body;
    }
}

// stb_vorbis allocates what the comment header's lengths say before it reads the bytes, and a
// length of 0xFFFFFFFF (or a count whose allocation overflows) makes it write outside what it
// allocated: every length must lie inside the packet.
bool comment_lengths_fit(std::span<const uint8_t> file) {
    std::optional<std::vector<uint8_t>> packet = comment_packet(file);
    if (!packet || packet->size() < kPacketName + 8 || (*packet)[0] != kCommentPacket) return false;
    std::span<const uint8_t> rest = std::span<const uint8_t>(*packet).subspan(kPacketName);
    auto take_length = [&rest](uint64_t* length) {
        if (rest.size() < 4) return false;
        *length = read_le32(rest.data());
        rest = rest.subspan(4);
        return true;
    };
    uint64_t vendor = 0, count = 0;
    if (!take_length(&vendor) || vendor > rest.size()) return false;
    rest = rest.subspan(static_cast<size_t>(vendor));
    if (!take_length(&count) || count > rest.size() / 4) return false;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t length = 0;
        if (!take_length(&length) || length > rest.size()) return false;
        rest = rest.subspan(static_cast<size_t>(length));
    }
    return true;
}

}  // namespace

bool is_ogg(std::span<const uint8_t> head) { return head.size() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0; }

bool is_ogg_vorbis(std::span<const uint8_t> head) {
    return is_ogg(head) && head.size() >= kFirstPacket + 7 && head[kFirstPacket] == kIdentificationPacket &&
           std::memcmp(&head[kFirstPacket + 1], "vorbis", 6) == 0;
}

std::unique_ptr<VorbisStream> VorbisStream::open(std::span<const uint8_t> file) {
    // Room for the decoder and for comments as long as the file (pictures are carried in them).
    if (file.size() > INT_MAX - kDecoderMemory || !is_ogg_vorbis(file) || !comment_lengths_fit(file)) return nullptr;
    std::unique_ptr<VorbisStream> s(new VorbisStream());
    size_t memory = kDecoderMemory + file.size();
    s->memory_.reset(new char[memory]);
    stb_vorbis_alloc alloc{s->memory_.get(), static_cast<int>(memory)};
    int error = 0;
    s->vorbis_ = stb_vorbis_open_memory(file.data(), static_cast<int>(file.size()), &error, &alloc);
    if (!s->vorbis_) return nullptr;
    stb_vorbis_info info = stb_vorbis_get_info(s->vorbis_);
    if (info.channels <= 0 || info.sample_rate == 0 || info.sample_rate > kMaxSampleRate) return nullptr;
    s->channels_ = info.channels;
    s->sample_rate_ = info.sample_rate;
    s->frame_count_ = stb_vorbis_stream_length_in_samples(s->vorbis_);
    return s;
}

VorbisStream::~VorbisStream() {
    if (vorbis_) stb_vorbis_close(vorbis_);
}

size_t VorbisStream::decode(float* out, size_t max_frames) {
    size_t done = 0;
    while (done < max_frames) {
        size_t floats = std::min<size_t>(max_frames - done, INT_MAX / 64) * static_cast<size_t>(channels_);
        int n = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, out + done * static_cast<size_t>(channels_),
                                                         static_cast<int>(floats));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

bool VorbisStream::seek(uint64_t frame) {
    if (frame > UINT_MAX) return false;
    if (frame == 0) return stb_vorbis_seek_start(vorbis_) != 0;
    return stb_vorbis_seek(vorbis_, static_cast<unsigned>(frame)) != 0;
}
