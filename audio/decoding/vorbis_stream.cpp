#include "audio/decoding/vorbis_stream.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "audio/decoding/pcm_samples.h"
#include "core/bytes/byte_order.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PULLDATA_API
#include <stb_vorbis.h>

namespace {

// Ample for the setup of any ordinary stream (44.1 kHz stereo needs about 180 KB, 48 kHz 5.1 about
// 460 KB).
constexpr size_t kDecoderMemory = 1u << 20;
constexpr uint32_t kMaxSampleRate = 768000;
constexpr int kHeaderPackets = 3;                  // identification, comments, setup
constexpr size_t kMostHeaderBytes = 16u << 20;     // comments carry pictures
constexpr size_t kReadPiece = 16 * 1024;           // a few pages
constexpr size_t kMostPacketBytes = 4u << 20;      // the input held for one packet, at most
// A seek this close to the start decodes from the first frame; a seek that found no pages to start
// from (a damaged stream) does so up to the farther limit, and fails beyond it.
constexpr uint64_t kSkipFromStartSeconds = 4;
constexpr uint64_t kLongestSkipSeconds = 60;
constexpr uint64_t kBisectionBytes = 64 * 1024;    // the seek's search for its page ends this close
constexpr int kSeekTries = 3;
// An Ogg page header of one segment, then the Vorbis identification packet's type and name.
constexpr size_t kFirstPacket = kOggPageHeader + 1;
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
        if (at + kOggPageHeader > file.size()) return std::nullopt;
        const uint8_t* page = &file[at];
        if (!is_ogg(file.subspan(at)) || page[4] != 0) return std::nullopt;
        if (!first_page && !(page[5] & kContinuedPacket)) return std::nullopt;
        size_t segments = page[kOggPageHeader - 1];
        size_t body = at + kOggPageHeader + segments;
        if (segments == 0 || body > file.size()) return std::nullopt;
        for (size_t i = 0; i < segments; ++i) {
            size_t length = page[kOggPageHeader + i];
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
bool comment_lengths_fit(std::span<const uint8_t> headers) {
    std::optional<std::vector<uint8_t>> packet = comment_packet(headers);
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

std::unique_ptr<VorbisStream> VorbisStream::open(std::span<const uint8_t> file) { return open(memory_reader(file), file.size()); }

std::unique_ptr<VorbisStream> VorbisStream::open(ReadBytes read, uint64_t size) {
    uint8_t head[kFirstPacket + kIdentificationBytes] = {};
    size_t got = read(0, head, sizeof head);
    if (!is_ogg_vorbis(std::span<const uint8_t>(head, got))) return nullptr;
    std::optional<uint64_t> headers_end = end_of_packets(read, kHeaderPackets, std::min<uint64_t>(size, kMostHeaderBytes));
    if (!headers_end) return nullptr;
    std::unique_ptr<VorbisStream> s(new VorbisStream());
    s->read_ = std::move(read);
    s->size_ = size;
    s->headers_end_ = *headers_end;
    s->serial_ = read_le32(&head[14]);
    // Room for the decoder and for comments as long as the headers.
    s->memory_bytes_ = kDecoderMemory + static_cast<size_t>(*headers_end);
    s->memory_.reset(new char[s->memory_bytes_]);
    if (!s->start()) return nullptr;
    stb_vorbis_info info = stb_vorbis_get_info(s->vorbis_);
    if (info.channels <= 0 || info.sample_rate == 0 || info.sample_rate > kMaxSampleRate) return nullptr;
    s->channels_ = info.channels;
    s->sample_rate_ = info.sample_rate;
    s->longest_packet_frames_ = static_cast<uint64_t>(info.max_frame_size);
    s->frame_count_ = last_granule(s->read_, s->serial_, size).value_or(0);
    return s;
}

VorbisStream::~VorbisStream() {
    if (vorbis_) stb_vorbis_close(vorbis_);
}

bool VorbisStream::start() {
    std::vector<uint8_t> headers(static_cast<size_t>(headers_end_));
    if (read_(0, headers.data(), headers.size()) != headers.size() || !comment_lengths_fit(headers)) return false;
    if (vorbis_) stb_vorbis_close(vorbis_);
    stb_vorbis_alloc alloc{memory_.get(), static_cast<int>(memory_bytes_)};
    int used = 0, error = 0;
    vorbis_ = stb_vorbis_open_pushdata(headers.data(), static_cast<int>(headers.size()), &used, &error, &alloc);
    if (!vorbis_) return false;
    input_ = std::move(headers);
    input_at_ = 0;
    input_used_ = static_cast<size_t>(used);
    input_limit_ = size_;
    forget_output();
    return true;
}

bool VorbisStream::read_more() {
    if (input_used_ > 0) {
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(input_used_));
        input_at_ += input_used_;
        input_used_ = 0;
        // The headers' pictures, or a long packet, are not held once they are decoded.
        if (input_.capacity() > 4 * std::max(kReadPiece, input_.size())) input_.shrink_to_fit();
    }
    uint64_t end = input_at_ + input_.size();
    if (end >= input_limit_ || input_.size() >= kMostPacketBytes) return false;
    // A packet longer than what is held: twice as much at a time.
    size_t want = static_cast<size_t>(std::min<uint64_t>(std::max(kReadPiece, input_.size()), input_limit_ - end));
    size_t held = input_.size();
    input_.resize(held + want);
    input_.resize(held + read_(end, input_.data() + held, want));
    return input_.size() > held;
}

bool VorbisStream::next_packet() {
    for (;;) {
        size_t available = input_.size() - input_used_;
        if (available == 0) {
            if (!read_more()) return false;
            continue;
        }
        int frames = 0;
        float** output = nullptr;
        int used = stb_vorbis_decode_frame_pushdata(vorbis_, input_.data() + input_used_, static_cast<int>(available), nullptr,
                                                    &output, &frames);
        input_used_ += static_cast<size_t>(std::clamp(used, 0, static_cast<int>(available)));
        if (frames > 0) {
            output_ = output;
            output_frames_ = static_cast<size_t>(frames);
            output_used_ = 0;
            return true;
        }
        if (used > 0) continue;  // a header, a packet that gives no frames yet, a page found again
        // Nothing taken: the packet goes on past the bytes at hand, or no page follows where one must
        // (damage), from which the decoder looks for the next page.
        if (stb_vorbis_get_error(vorbis_) == VORBIS_invalid_stream) stb_vorbis_flush_pushdata(vorbis_);
        else if (!read_more()) return false;
    }
}

size_t VorbisStream::decode(float* out, size_t max_frames) {
    size_t channels = static_cast<size_t>(channels_);
    size_t done = 0;
    while (done < max_frames) {
        if (output_used_ == output_frames_ && !next_packet()) break;
        size_t n = std::min(max_frames - done, output_frames_ - output_used_);
        for (size_t c = 0; c < channels; ++c) {
            const float* from = output_[c] + output_used_;
            float* to = out + done * channels + c;
            for (size_t f = 0; f < n; ++f) to[f * channels] = sample_in_range(from[f]);
        }
        output_used_ += n;
        done += n;
    }
    return done;
}

bool VorbisStream::skip(uint64_t frames) {
    while (frames > 0) {
        if (output_used_ == output_frames_ && !next_packet()) return false;
        size_t n = static_cast<size_t>(std::min<uint64_t>(frames, output_frames_ - output_used_));
        output_used_ += n;
        frames -= n;
    }
    return true;
}

std::optional<VorbisStream::SyncPoint> VorbisStream::sync_point(uint64_t below) const {
    // The last page that ends a packet before frame `below`: looked for by halving the bytes it lies in.
    uint64_t low = headers_end_, high = size_;
    while (high - low > kBisectionBytes) {
        uint64_t middle = low + (high - low) / 2;
        std::optional<OggPage> page = next_granule_page(read_, serial_, middle, high);
        if (page && page->granule < below) low = page->offset;
        else high = middle;
    }
    // Three such pages before it: the decoder finds its way in on the first, and has its frame
    // exactly once it has decoded a packet that ends on the third.
    uint64_t walk_end = std::min(size_, high + kLargestOggPage);
    for (uint64_t back = kBisectionBytes;; back *= 4) {
        uint64_t from = low - headers_end_ > back ? low - back : headers_end_;
        std::vector<OggPage> pages;
        for (auto page = next_granule_page(read_, serial_, from, walk_end); page && page->granule < below;
             page = next_granule_page(read_, serial_, page->end(), walk_end))
            pages.push_back(*page);
        if (pages.size() >= 3) {
            const OggPage& first = pages[pages.size() - 3];
            return SyncPoint{first.offset, first.granule, pages.back().end()};
        }
        if (from == headers_end_) return std::nullopt;
    }
}

bool VorbisStream::seek_by_pages(uint64_t frame, uint64_t margin) {
    if (frame < margin) return false;
    std::optional<SyncPoint> sync = sync_point(frame - margin);
    if (!sync) return false;
    input_.clear();
    input_at_ = sync->page;
    input_used_ = 0;
    input_limit_ = sync->settled;
    forget_output();
    stb_vorbis_flush_pushdata(vorbis_);
    while (next_packet()) {
    }
    input_limit_ = size_;
    forget_output();
    // The decoder counts frames in 32 bits: the frame reached lies a little past the first page's.
    int reached = stb_vorbis_get_sample_offset(vorbis_);
    if (reached == -1) return false;
    uint64_t at = sync->granule + static_cast<uint32_t>(static_cast<uint32_t>(reached) - static_cast<uint32_t>(sync->granule));
    if (at > frame) return false;
    return skip(frame - at);
}

bool VorbisStream::seek(uint64_t frame) {
    if (frame_count_ != 0 && frame > frame_count_) return false;
    if (frame > kSkipFromStartSeconds * sample_rate_) {
        uint64_t margin = 2 * longest_packet_frames_;
        for (int tries = 0; tries < kSeekTries; ++tries, margin *= 8)
            if (seek_by_pages(frame, margin)) return true;
        if (frame > kLongestSkipSeconds * sample_rate_) return false;
    }
    return start() && skip(frame);
}
