#include "audio/decoding/aiff_parser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/bytes/byte_order.h"

namespace {

constexpr uint32_t kMaxChannels = 32;
constexpr uint32_t kMaxSampleRate = 768000;
constexpr size_t kChunkHeader = 8;
constexpr size_t kCommBytes = 18;      // channels, frames, sample size, rate
constexpr size_t kCommCBytes = 22;     // and AIFF-C's compression type
constexpr size_t kSsndHeader = 8;      // offset and block size, before the samples
constexpr int kExtendedBias = 16383;

bool is_id(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct Comm {
    uint16_t channels = 0;
    uint32_t frames = 0;
    uint16_t bits = 0;
    uint32_t rate = 0;
    char compression[4] = {'N', 'O', 'N', 'E'};
};

// AIFF-C's names for samples stored as they are.
constexpr const char* kUncompressedTypes[] = {"NONE", "twos", "sowt", "raw ", "in24", "in32", "fl32", "FL32", "fl64", "FL64"};

bool is_uncompressed(const Comm& c) {
    for (const char* type : kUncompressedTypes)
        if (std::memcmp(c.compression, type, 4) == 0) return true;
    return false;
}

// The sample coding for an uncompressed type and the sample size; nullopt when they do not agree.
std::optional<SampleCoding> coding_of(const Comm& c) {
    auto type = [&](const char* id) { return std::memcmp(c.compression, id, 4) == 0; };
    if (type("NONE") || type("twos")) {
        switch (c.bits) {
        case 8: return SampleCoding::int8;
        case 16: return SampleCoding::int16_be;
        case 24: return SampleCoding::int24_be;
        case 32: return SampleCoding::int32_be;
        default: return std::nullopt;
        }
    }
    if (type("sowt")) {
        switch (c.bits) {
        case 8: return SampleCoding::int8;
        case 16: return SampleCoding::int16;
        case 24: return SampleCoding::int24;
        case 32: return SampleCoding::int32;
        default: return std::nullopt;
        }
    }
    if (type("raw ") && c.bits == 8) return SampleCoding::uint8;
    if (type("in24")) return SampleCoding::int24_be;
    if (type("in32")) return SampleCoding::int32_be;
    if (type("fl32") || type("FL32")) return SampleCoding::float32_be;
    if (type("fl64") || type("FL64")) return SampleCoding::float64_be;
    return std::nullopt;
}

std::optional<Comm> parse_comm(std::span<const uint8_t> chunk, bool aifc) {
    if (chunk.size() < (aifc ? kCommCBytes : kCommBytes)) return std::nullopt;
    Comm c;
    c.channels = read_be16(&chunk[0]);
    c.frames = read_be32(&chunk[2]);
    c.bits = read_be16(&chunk[6]);
    c.rate = aiff_sample_rate(&chunk[8]);
    if (aifc) std::memcpy(c.compression, &chunk[18], 4);
    if (c.channels == 0 || c.channels > kMaxChannels) return std::nullopt;
    if (c.rate == 0) return std::nullopt;
    return c;
}

}  // namespace

uint32_t aiff_sample_rate(const uint8_t* extended) {
    bool negative = (extended[0] & 0x80) != 0;
    int exponent = (extended[0] & 0x7F) << 8 | extended[1];
    uint64_t mantissa = uint64_t{read_be32(extended + 2)} << 32 | read_be32(extended + 6);
    if (negative || mantissa == 0 || exponent == 0x7FFF) return 0;
    // value = mantissa * 2^(exponent - bias - 63); anything of 2^20 or more is no audio rate.
    int shift = exponent - kExtendedBias - 63;
    if (shift > -44) return 0;
    double rate = std::ldexp(static_cast<double>(mantissa), shift);
    if (rate < 1.0 || rate > kMaxSampleRate) return 0;
    return static_cast<uint32_t>(std::lround(rate));
}

std::optional<AiffLayout> parse_aiff(std::span<const uint8_t> head, uint64_t file_size) {
    if (head.size() < 12 || !is_id(&head[0], "FORM")) return std::nullopt;
    bool aifc = is_id(&head[8], "AIFC");
    if (!aifc && !is_id(&head[8], "AIFF")) return std::nullopt;
    if (file_size < head.size()) file_size = head.size();

    std::optional<Comm> comm;
    uint64_t ssnd_body = 0, ssnd_size = 0;
    bool have_ssnd = false;
    uint64_t at = 12;
    // Chunks come in any order; those read must lie in `head`, the sound data need not.
    while (at + kChunkHeader <= head.size() && !(comm && have_ssnd)) {
        const uint8_t* header = &head[at];
        uint64_t size = read_be32(header + 4);
        uint64_t body = at + kChunkHeader;
        if (is_id(header, "SSND")) {
            if (have_ssnd || body + kSsndHeader > head.size()) return std::nullopt;
            have_ssnd = true;
            ssnd_body = body;
            ssnd_size = size;
        } else if (is_id(header, "COMM")) {
            if (comm || body + size > head.size()) return std::nullopt;
            comm = parse_comm(head.subspan(static_cast<size_t>(body), static_cast<size_t>(size)), aifc);
            if (!comm) return std::nullopt;
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!comm || !have_ssnd) return std::nullopt;
    AiffLayout layout;
    layout.channels = comm->channels;
    layout.sample_rate = comm->rate;
    if (!is_uncompressed(*comm)) {
        layout.compressed = true;
        return layout;
    }
    std::optional<SampleCoding> coding = coding_of(*comm);
    if (!coding) return std::nullopt;
    layout.coding = *coding;
    layout.block_align = static_cast<uint32_t>(sample_bytes(*coding)) * comm->channels;
    // The samples start `offset` bytes into the chunk's data, after its own 8-byte header.
    uint64_t offset = read_be32(&head[static_cast<size_t>(ssnd_body)]);
    layout.data_offset = ssnd_body + kSsndHeader + offset;
    if (layout.data_offset >= file_size) return std::nullopt;
    // A size of 0 or one past the end (a file still being written, a cut copy): take what is there.
    uint64_t available = file_size - layout.data_offset;
    uint64_t declared = ssnd_size >= kSsndHeader + offset ? ssnd_size - kSsndHeader - offset : 0;
    if (declared == 0 || declared > available) declared = available;
    layout.frames = std::min<uint64_t>(comm->frames, declared / layout.block_align);
    if (layout.frames == 0) return std::nullopt;
    return layout;
}
