/*
 * Checks parse_wav against WAVE files built in two ways. Whole files come from make_wav for each
 * PCM and float layout, plain and extensible. Other files are assembled by hand from riff, chunk
 * and fmt, changing one header field or chunk at a time. Accepted files are checked for their
 * format fields, where the data lies and the frame count; rejected files are only checked for
 * yielding nothing.
 */
#include "audio/decoding/wav_parser.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/audio/wav_writer.h"

namespace {

// One accepted layout: the spec make_wav writes from, and the coding and bits per sample parse_wav
// must report for it.
struct Accepted {
    WavSpec spec;
    WavCoding coding;
    uint16_t bits;
};

TEST(WavParser, ReadsEveryPcmAndFloatLayout) {
    const Accepted cases[] = {
        {{WavSample::u8, 1, 8000}, WavCoding::integer, 8},
        {{WavSample::s16, 2, 44100}, WavCoding::integer, 16},
        {{WavSample::s24, 2, 48000}, WavCoding::integer, 24},
        {{WavSample::s32, 1, 96000}, WavCoding::integer, 32},
        {{WavSample::f32, 2, 44100}, WavCoding::floating, 32},
        {{WavSample::f64, 6, 22050}, WavCoding::floating, 64},
        {{WavSample::s16, 2, 44100, true}, WavCoding::integer, 16},
        {{WavSample::f32, 1, 32000, true}, WavCoding::floating, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.spec));
        const size_t frames = 1000;
        // make_wav writes the data chunk last with no pad byte, so the data must end exactly where
        // the file ends, as checked below.
        auto file = make_wav(c.spec, frames, [](size_t, int) { return 0.25; });
        auto layout = parse_wav(file, file.size());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->format.coding, c.coding);
        EXPECT_EQ(layout->format.bits_per_sample, c.bits);
        EXPECT_EQ(layout->format.channels, c.spec.channels);
        EXPECT_EQ(layout->format.sample_rate, c.spec.rate);
        EXPECT_EQ(layout->data_offset + layout->data_size, file.size());
        // The count is data bytes over the block size: s24 stereo holds 6000 bytes in blocks of 6,
        // and that gives back 1000.
        EXPECT_EQ(wav_frame_count(*layout), frames);
    }
}

// A minimal file built chunk by chunk, to show each way a header can be wrong.
std::vector<uint8_t> riff(std::initializer_list<std::vector<uint8_t>> chunks) {
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    // The RIFF size counts the WAVE id and every chunk with its padding, but not the first eight
    // bytes; it is written low byte first.
    uint32_t size = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(size >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<uint8_t> chunk(const char* id, std::vector<uint8_t> body, uint32_t declared = UINT32_MAX) {
    std::vector<uint8_t> c(id, id + 4);
    // UINT32_MAX means no size was given, and the header then states the body's real size; any
    // other value is written as is, so a header can disagree with its body.
    uint32_t size = declared == UINT32_MAX ? static_cast<uint32_t>(body.size()) : declared;
    for (int i = 0; i < 4; ++i) c.push_back(static_cast<uint8_t>(size >> (8 * i)));
    c.insert(c.end(), body.begin(), body.end());
    // Only a chunk with its true size gets the pad byte that evens an odd body, so 7 bytes become
    // 8; a chunk with a declared size gets none, which leaves the case in control of every byte.
    if (body.size() % 2 && declared == UINT32_MAX) c.push_back(0);
    return c;
}

std::vector<uint8_t> fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t align, uint16_t bits) {
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The 16-byte body derives the byte rate as rate × align, e.g. 44100 × 4 = 176400 for 16-bit
    // stereo.
    put(tag, 2), put(channels, 2), put(rate, 4), put(rate * align, 4), put(align, 2), put(bits, 2);
    return b;
}

const std::vector<uint8_t> kSamples(400, 0x10);

TEST(WavParser, SkipsOtherChunksIncludingOddSizedOnes) {
    // The 7-byte LIST body is padded to 8, so the data is found only if the parser steps over the
    // pad; being last, the data starts 400 bytes before the end.
    auto file = riff({chunk("fmt ", fmt(1, 2, 44100, 4, 16)), chunk("LIST", std::vector<uint8_t>(7, 'x')),
                      chunk("data", kSamples)});
    auto layout = parse_wav(file, file.size());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->data_size, kSamples.size());
    EXPECT_EQ(layout->data_offset, file.size() - kSamples.size());
}

TEST(WavParser, TakesWhatTheFileHoldsWhenTheDataSizeIsOpenOrTooLarge) {
    for (uint32_t declared : {0u, 0xFFFFFFFFu, 100000u}) {
        SCOPED_TRACE(declared);
        // Whatever size the header declares, the file holds exactly the 400 sample bytes after the
        // data header.
        auto file = riff({chunk("fmt ", fmt(1, 2, 44100, 4, 16)), chunk("data", kSamples, declared)});
        auto layout = parse_wav(file, file.size());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->data_size, kSamples.size());
    }
    // Whole blocks only: a torn last frame is left out.
    auto torn = riff({chunk("fmt ", fmt(1, 2, 44100, 4, 16)), chunk("data", std::vector<uint8_t>(402, 1), 402)});
    // 402 bytes in blocks of 4 make 100 whole frames and 2 spare bytes, so 400 remain.
    EXPECT_EQ(parse_wav(torn, torn.size())->data_size, 400u);
}

TEST(WavParser, CompressedFormatsKeepTheirFmtChunkAndFactCount) {
    std::vector<uint8_t> ima = fmt(0x11, 1, 8000, 256, 4);
    ima.insert(ima.end(), {2, 0, 0xF9, 0x01});  // cbSize 2, 505 samples per block
    uint8_t fact[4] = {0x10, 0x27, 0, 0};       // 10000 frames
    auto file = riff({chunk("fmt ", ima), chunk("fact", {fact, fact + 4}), chunk("data", std::vector<uint8_t>(512, 0))});
    auto layout = parse_wav(file, file.size());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->format.coding, WavCoding::compressed);
    EXPECT_EQ(layout->format.format_tag, 0x11);
    // The whole fmt body is kept as written, its four extension bytes included.
    EXPECT_EQ(layout->format.fmt_chunk, ima);
    // Two blocks of 256 bytes would give 2 × 505 = 1010 frames, so the expected 10000 can only
    // come from the fact chunk.
    EXPECT_EQ(wav_frame_count(*layout), 10000u);
}

TEST(WavParser, RejectsFilesItCannotPlay) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> not_riff = riff({chunk("fmt ", fmt(1, 2, 44100, 4, 16)), chunk("data", kSamples)});
    std::memcpy(not_riff.data(), "RIFX", 4);
    std::vector<uint8_t> truncated = riff({chunk("fmt ", fmt(1, 2, 44100, 4, 16))});
    // Twenty bytes are the RIFF header, the WAVE id and the fmt chunk's id and size, so the cut
    // falls where the fmt body would begin.
    truncated.resize(20);
    // Each case breaks one thing in an otherwise playable file. The empty data chunk differs from
    // the declared-0 case above because no bytes follow its header. The bad block size is 3 where
    // 2 channels × 2 bytes give 4.
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", not_riff},
        {"cut inside the fmt chunk", truncated},
        {"no fmt chunk", riff({chunk("data", kSamples)})},
        {"no data chunk", riff({chunk("fmt ", fmt(1, 2, 44100, 4, 16))})},
        {"empty data chunk", riff({chunk("fmt ", fmt(1, 2, 44100, 4, 16)), chunk("data", {})})},
        {"two fmt chunks", riff({chunk("fmt ", fmt(1, 2, 44100, 4, 16)), chunk("fmt ", fmt(1, 2, 44100, 4, 16)), chunk("data", kSamples)})},
        {"zero channels", riff({chunk("fmt ", fmt(1, 0, 44100, 4, 16)), chunk("data", kSamples)})},
        {"zero rate", riff({chunk("fmt ", fmt(1, 2, 0, 4, 16)), chunk("data", kSamples)})},
        {"block size not channels x bytes", riff({chunk("fmt ", fmt(1, 2, 44100, 3, 16)), chunk("data", kSamples)})},
        {"12-bit PCM", riff({chunk("fmt ", fmt(1, 1, 44100, 2, 12)), chunk("data", kSamples)})},
        {"16-bit float", riff({chunk("fmt ", fmt(3, 1, 44100, 2, 16)), chunk("data", kSamples)})},
        {"zero block size", riff({chunk("fmt ", fmt(0x11, 1, 8000, 0, 4)), chunk("data", kSamples)})},
        {"short fmt chunk", riff({chunk("fmt ", std::vector<uint8_t>(12, 1)), chunk("data", kSamples)})},
        {"chunk running past the end", riff({chunk("fmt ", fmt(1, 2, 44100, 4, 16)), chunk("LIST", {1, 2}, 5000), chunk("data", kSamples)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(parse_wav(c.file, c.file.size()));
    }
}

}  // namespace
