/*
 * Tests parse_aiff and aiff_sample_rate against three kinds of input: files built by make_aiff,
 * files written by sox, and damaged copies. For each built file, the layout (coding, channels,
 * rate, frames, block alignment, data offset) is compared with its spec. Its samples, converted by
 * samples_to_float, are compared with the ramp that made them. A damaged header must either be
 * refused or yield a layout whose data lies inside the buffer. A compressed coding is only
 * recognised, with its channels and rate.
 */
#include "audio/decoding/aiff_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "tests/audio/aiff_writer.h"
#include "tests/audio/fixture_files.h"

namespace {

// A ramp that reaches both signs and full scale, so that byte order and sign errors show.
double ramp(size_t frame, int channel) { return (static_cast<double>(frame % 64) / 32.0 - 1.0) * (channel ? -0.5 : 0.9); }

TEST(AiffParser, EveryUncompressedCodingDecodesToTheSamplesWritten) {
    // Plain AIFF when the compression is empty; otherwise AIFF-C with each tag the parser maps to
    // a coding, including both cases of the 32-bit float tag.
    const AiffSpec cases[] = {
        {SampleCoding::int8, 1, 8000, ""},          {SampleCoding::int16_be, 2, 44100, ""},
        {SampleCoding::int24_be, 2, 48000, ""},     {SampleCoding::int32_be, 1, 96000, ""},
        {SampleCoding::int16_be, 2, 22050, "NONE"}, {SampleCoding::int16_be, 1, 11025, "twos"},
        {SampleCoding::int16, 2, 44100, "sowt"},    {SampleCoding::int24_be, 2, 32000, "in24"},
        {SampleCoding::int32_be, 1, 16000, "in32"}, {SampleCoding::float32_be, 2, 44100, "fl32"},
        {SampleCoding::float32_be, 1, 44100, "FL32"}, {SampleCoding::float64_be, 6, 48000, "fl64"},
        {SampleCoding::uint8, 1, 8000, "raw "},
    };
    for (const auto& spec : cases) {
        SCOPED_TRACE(describe(spec));
        const size_t frames = 300;
        auto file = make_aiff(spec, frames, ramp);
        auto layout = parse_aiff(file, file.size());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->coding, spec.coding);
        EXPECT_EQ(layout->channels, spec.channels);
        EXPECT_EQ(layout->sample_rate, spec.rate);
        EXPECT_EQ(layout->frames, frames);
        EXPECT_EQ(layout->block_align, sample_bytes(spec.coding) * static_cast<size_t>(spec.channels));
        // Bounds the read below: with 300 frames of two-channel 24-bit audio, samples_to_float
        // takes 1,800 bytes from data_offset.
        ASSERT_LE(layout->data_offset + frames * layout->block_align, file.size());

        std::vector<float> decoded(frames * static_cast<size_t>(spec.channels));
        samples_to_float(&file[layout->data_offset], layout->coding, decoded.size(), decoded.data());
        double step = 1.0 / 64;  // an 8-bit sample's resolution, the coarsest here
        // 7 and 64 share no factor, so the 43 checked frames (0 to 294) land on 43 different
        // points of the 64-frame ramp.
        for (size_t f = 0; f < frames; f += 7)
            for (int c = 0; c < spec.channels; ++c)
                ASSERT_NEAR(decoded[f * static_cast<size_t>(spec.channels) + static_cast<size_t>(c)], ramp(f, c), step)
                    << "frame " << f << " channel " << c;
    }
}

TEST(AiffParser, ReadsTheRateFromItsExtendedNumber) {
    // Each rate goes through extended_rate and must come back as the exact integer, from 1 Hz up
    // to 768000.
    for (double rate : {8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 1.0, 768000.0})
        EXPECT_EQ(aiff_sample_rate(extended_rate(rate).data()), static_cast<uint32_t>(rate)) << rate;
    const uint8_t refused[][10] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                              // zero
        {0xC0, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0},                  // -44100
        {0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0},                     // infinity
        {0x7F, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 1},                     // not a number
        {0x40, 0x3E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // about 2^64
        {0x40, 0x12, 0xC0, 0, 0, 0, 0, 0, 0, 0},                     // 786432, above any audio rate
        {0x3F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0},                     // 0.5
    };
    // aiff_sample_rate reports a refused rate as 0, so every entry must give 0.
    for (const auto& r : refused) EXPECT_EQ(aiff_sample_rate(r), 0u);
}

TEST(AiffParser, ReadsTheFilesSoxWrites) {
    struct Case {
        const char* file;
        uint32_t rate;
        int channels;
    };
    // Both fixtures are half a second long, hence frames equal to rate / 2: 16000 and 11025.
    for (const Case& c : {Case{"aiff_32000_523hz.aiff", 32000, 1}, Case{"aifc_22050_466hz.aifc", 22050, 1}}) {
        SCOPED_TRACE(c.file);
        auto file = fixture_bytes(c.file);
        auto layout = parse_aiff(file, file.size());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->sample_rate, c.rate);
        EXPECT_EQ(layout->channels, c.channels);
        EXPECT_EQ(layout->frames, c.rate / 2);
        EXPECT_EQ(layout->coding, SampleCoding::int16_be);
    }
}

// Patches the big-endian 16- or 32-bit number at `at`.
void put(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
    // Overwrites in place, most significant byte first: v = 1000 with bytes = 2 stores 0x03 then
    // 0xE8.
    for (int i = 0; i < bytes; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
}

TEST(AiffParser, HostileHeadersAreRefusedOrKeptInsideTheFile) {
    const AiffSpec spec{SampleCoding::int16_be, 2, 44100, "NONE"};
    const auto good = make_aiff(spec, 1000, ramp);
    // Offsets in what make_aiff writes: FORM header 12, COMM header 8, then COMM's fields.
    const size_t comm = 20, ssnd = comm + 24 + 8;
    ASSERT_EQ(std::memcmp(&good[ssnd - 8], "SSND", 4), 0);

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool accepted;
    };
    // Within COMM, +0 is the channel count, +2 the frame count, +6 the sample bits, +8 the 10-byte
    // rate and +18 the compression tag; comm - 4 is COMM's size.
    const Case cases[] = {
        {"no channels", [&](auto& b) { put(b, comm, 0, 2); }, false},
        {"a thousand channels", [&](auto& b) { put(b, comm, 1000, 2); }, false},
        {"a rate of zero", [&](auto& b) { std::memset(&b[comm + 8], 0, 10); }, false},
        {"an absurd rate", [&](auto& b) { put(b, comm + 8, 0x7FFE, 2); }, false},
        {"12-bit samples", [&](auto& b) { put(b, comm + 6, 12, 2); }, false},
        {"a COMM chunk too short", [&](auto& b) { put(b, comm - 4, 10, 4); }, false},
        {"a COMM chunk past the end", [&](auto& b) { put(b, comm - 4, 0xFFFFFFF0u, 4); }, false},
        {"no SSND chunk", [&](auto& b) { std::memcpy(&b[ssnd - 8], "JUNK", 4); }, false},
        {"a sample offset past the end", [&](auto& b) { put(b, ssnd, 0x7FFFFFFFu, 4); }, false},
        {"four billion frames declared", [&](auto& b) { put(b, comm + 2, 0xFFFFFFFFu, 4); }, true},
        {"an SSND size past the end", [&](auto& b) { put(b, ssnd - 4, 0xFFFFFFFFu, 4); }, true},
        {"not a FORM file", [&](auto& b) { std::memcpy(&b[0], "RIFF", 4); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = good;
        c.damage(bytes);
        auto layout = parse_aiff(bytes, bytes.size());
        // Both accepted damages declare more frames than the data holds; the parser must then keep
        // to the bytes present, giving the 1000 frames written.
        ASSERT_EQ(layout.has_value(), c.accepted);
        if (layout) {
            EXPECT_FALSE(layout->compressed);
            EXPECT_EQ(layout->frames, 1000u);
            EXPECT_LE(layout->data_offset + layout->frames * layout->block_align, bytes.size());
        }
    }
    // A real codec is left to the system's codecs, with the channels and rate it needs.
    auto ima = good;
    // comm + 18 is the compression tag: "NONE" becomes a compressed coding whose channels and rate
    // must still be read.
    std::memcpy(&ima[comm + 18], "ima4", 4);
    auto layout = parse_aiff(ima, ima.size());
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->compressed);
    EXPECT_EQ(layout->channels, 2);
    EXPECT_EQ(layout->sample_rate, 44100u);
    // Cut anywhere: refused, or never beyond what is left.
    for (size_t n = 0; n < good.size(); n += 37) {
        // Every 37th length from 0 upward, so the cuts fall in the FORM header, in COMM, in SSND's
        // header and among the samples.
        std::span<const uint8_t> cut(good.data(), n);
        auto cut_layout = parse_aiff(cut, n);
        if (cut_layout && !cut_layout->compressed) {
            EXPECT_LE(cut_layout->data_offset + cut_layout->frames * cut_layout->block_align, n);
        }
    }
}

}  // namespace
