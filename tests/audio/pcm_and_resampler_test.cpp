/*
 * Tests conversion of PCM samples to float and back, the Resampler, and map_channels.
 * samples_to_float is checked on hand-built bytes for each coding and on every 16-bit value, and
 * float_to_int16 brings those values back. Resampler tests run sine tones through the resample
 * helper, which offers blocks and follows the used count as a caller must. This lets output be
 * compared across rates, block sizes and channel counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

#include "audio/decoding/pcm_samples.h"
#include "audio/decoding/resampler.h"

namespace {

TEST(PcmSamples, ConvertsEveryCodingToTheSameScale) {
    struct Case {
        SampleCoding coding;
        std::vector<uint8_t> bytes;
        std::vector<float> expected;
    };
    // Every coding is scaled by the size of its most negative code: 128, 32768, 2^23 or 2^31. That
    // code gives −1, and the largest positive one falls just short of 1, as 127/128 and
    // 32767/32768 show. Bytes are little-endian, and uint8 is offset, so 0x80 is zero.
    const Case cases[] = {
        {SampleCoding::uint8, {0x00, 0x80, 0xC0, 0xFF}, {-1.0f, 0.0f, 0.5f, 127.0f / 128}},
        {SampleCoding::int16, {0x00, 0x80, 0x00, 0x00, 0x00, 0x40, 0xFF, 0x7F}, {-1.0f, 0.0f, 0.5f, 32767.0f / 32768}},
        {SampleCoding::int24, {0x00, 0x00, 0x80, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x40}, {-1.0f, -0.5f, 0.5f}},
        {SampleCoding::int32, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40}, {-1.0f, 0.5f}},
        {SampleCoding::float32, {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xC0, 0x7F}, {0.5f, 0.0f}},  // NaN becomes silence
        {SampleCoding::float64, {0, 0, 0, 0, 0, 0, 0xE0, 0xBF, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, {-0.5f, 0.0f}},  // so does infinity
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.coding));
        // The byte count must equal samples × sample_bytes, so a mistyped case fails here before
        // any conversion.
        ASSERT_EQ(c.bytes.size(), c.expected.size() * sample_bytes(c.coding));
        std::vector<float> out(c.expected.size());
        samples_to_float(c.bytes.data(), c.coding, out.size(), out.data());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.expected[i]) << i;
    }
}

TEST(PcmSamples, SixteenBitRoundTripIsExactAndClipsBeyondFullScale) {
    std::vector<int16_t> all(65536);
    // iota fills all 65536 int16 values from −32768 upward, so the round trip covers every code.
    std::iota(all.begin(), all.end(), static_cast<int16_t>(-32768));
    std::vector<float> floats(all.size());
    samples_to_float(reinterpret_cast<const uint8_t*>(all.data()), SampleCoding::int16, all.size(), floats.data());
    std::vector<int16_t> back(all.size());
    float_to_int16(floats.data(), floats.size(), back.data());
    // Exact equality shows float_to_int16 undoes the scaling of every code with no rounding loss.
    EXPECT_EQ(back, all);

    const float loud[] = {1.0f, 7.5f, -1.0f, -3.0f, NAN, INFINITY};
    int16_t out[6];
    float_to_int16(loud, 6, out);
    // 1.0 is above the largest code, 32767/32768, so it clips to 32767, as +infinity does. −1.0
    // maps exactly to −32768, and NaN becomes 0.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 32767);
    EXPECT_EQ(out[2], -32768);
    EXPECT_EQ(out[3], -32768);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[5], 32767);
}

std::vector<float> sine(size_t frames, int channels, double hz, double rate) {
    // The amplitude is 0.5, and every channel of a frame gets the same value.
    std::vector<float> s(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) s[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(f) / rate));
    return s;
}

// Runs the whole input through in blocks of `block` frames, as the player does.
std::vector<float> resample(const std::vector<float>& in, int channels, uint32_t from, uint32_t to, size_t block) {
    Resampler r(channels, from, to);
    std::vector<float> out;
    std::vector<float> buffer(block * static_cast<size_t>(channels) * 2 + 16);
    size_t frames = in.size() / static_cast<size_t>(channels);
    std::vector<float> padded = in;
    // kLookahead zero frames are appended so that output for the last real frames can be produced.
    // total counts these frames too.
    padded.resize(in.size() + Resampler::kLookahead * static_cast<size_t>(channels), 0.0f);
    size_t pos = 0, total = frames + Resampler::kLookahead;
    while (pos < total) {
        // process may take fewer than the n frames offered. pos advances only by used, so the rest
        // is offered again next call.
        size_t n = std::min(block, total - pos), used = 0;
        size_t made = r.process(padded.data() + pos * static_cast<size_t>(channels), n, &used, buffer.data(), block * 2 + 8);
        // made counts frames, so the copy spans made × channels floats.
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(made * static_cast<size_t>(channels)));
        pos += used;
    }
    return out;
}

TEST(Resampler, EqualRatesPassSamplesThroughUntouched) {
    auto in = sine(1000, 2, 440, 44100);
    Resampler r(2, 44100, 44100);
    std::vector<float> out(in.size());
    size_t used = 0;
    // At equal rates, one call consumes and returns all 1000 frames, and the floats must match
    // exactly.
    EXPECT_EQ(r.process(in.data(), 1000, &used, out.data(), 1000), 1000u);
    EXPECT_EQ(used, 1000u);
    EXPECT_EQ(out, in);
}

TEST(Resampler, KeepsATonesFrequencyAmplitudeAndDuration) {
    struct Case {
        uint32_t from, to;
    };
    for (const auto& c : {Case{44100, 48000}, Case{48000, 44100}, Case{22050, 44100}, Case{8000, 44100}, Case{96000, 44100}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // frames equals the source rate, so the input is one second long. Going 96000 → 44100
        // should give about 44100 frames.
        const size_t frames = c.from;  // one second
        auto out = resample(sine(frames, 1, 1000, c.from), 1, c.from, c.to, 441);
        // Every input frame comes out: one second at the new rate, give or take a frame.
        EXPECT_NEAR(static_cast<double>(out.size()), c.to, 2.0);
        // Compare with the ideal tone at the new rate, away from the edges.
        double worst = 0;
        // Skipping 100 samples at each end keeps the edges, including the zero padding, out of the
        // error.
        for (size_t i = 100; i + 100 < out.size(); ++i) {
            double ideal = 0.5 * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(i) / c.to);
            worst = std::max(worst, std::fabs(out[i] - ideal));
        }
        // Cubic interpolation of a tone at 1000 Hz: well under 1% of full scale off.
        EXPECT_LT(worst, c.from <= 8000 ? 0.02 : 0.005);
    }
}

TEST(Resampler, BlockSizeDoesNotChangeTheOutput) {
    auto in = sine(5000, 2, 1234, 44100);
    // 6000 frames per call exceeds the 5000-frame input, which gives the reference its largest
    // blocks. Blocks down to one frame must give the same floats.
    auto whole = resample(in, 2, 44100, 48000, 6000);
    for (size_t block : {1u, 7u, 64u, 441u}) {
        SCOPED_TRACE(block);
        auto pieces = resample(in, 2, 44100, 48000, block);
        ASSERT_EQ(pieces.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) ASSERT_FLOAT_EQ(pieces[i], whole[i]) << i;
    }
}

TEST(Resampler, EveryChannelComesOutAsItWouldAlone) {
    // Mono and stereo have interpolations of their own; wider layouts share one for any count.
    for (int channels : {1, 2, 3, 6}) {
        SCOPED_TRACE(channels);
        const size_t frames = 3000;
        std::vector<float> in(frames * static_cast<size_t>(channels));
        // Channel c carries 300 + 250·c Hz, so a channel swapped with another would not match its
        // own mono run.
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                in[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                    static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * (300.0 + 250.0 * c) * static_cast<double>(f) / 32000));
        auto together = resample(in, channels, 32000, 44100, 441);
        for (int c = 0; c < channels; ++c) {
            std::vector<float> alone_in(frames);
            for (size_t f = 0; f < frames; ++f) alone_in[f] = in[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            auto alone = resample(alone_in, 1, 32000, 44100, 441);
            // The interleaved length must be channels times the mono length, and each channel must
            // match its mono run float for float.
            ASSERT_EQ(alone.size() * static_cast<size_t>(channels), together.size());
            for (size_t f = 0; f < alone.size(); ++f)
                ASSERT_FLOAT_EQ(alone[f], together[f * static_cast<size_t>(channels) + static_cast<size_t>(c)]) << "channel " << c << " frame " << f;
        }
    }
}

TEST(ChannelMap, MapsMonoStereoAndWiderLayouts) {
    const float mono[] = {0.5f, -0.25f};
    float stereo[4];
    // The arguments are input, its channel count, output, its channel count and frame count. Mono
    // to stereo copies each sample to both sides.
    map_channels(mono, 1, stereo, 2, 2);
    EXPECT_EQ(std::vector<float>(stereo, stereo + 4), (std::vector<float>{0.5f, 0.5f, -0.25f, -0.25f}));

    const float lr[] = {0.5f, 0.25f};
    float down[1];
    map_channels(lr, 2, down, 1, 1);
    // Stereo to mono averages: (0.5 + 0.25) / 2 = 0.375.
    EXPECT_FLOAT_EQ(down[0], 0.375f);

    const float six[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    float front[2];
    map_channels(six, 6, front, 2, 1);
    // Six channels to two keeps the first two of the frame.
    EXPECT_EQ(std::vector<float>(front, front + 2), (std::vector<float>{0.1f, 0.2f}));

    float surround[6];
    map_channels(lr, 2, surround, 6, 1);
    // Two channels to six puts the pair first and fills the other four with silence.
    EXPECT_EQ(std::vector<float>(surround, surround + 6), (std::vector<float>{0.5f, 0.25f, 0, 0, 0, 0}));
}

}  // namespace
