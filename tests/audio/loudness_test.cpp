#include "audio/decoding/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Interleaved frames of a sine (`hz`, peak `amplitude` per channel; 0 leaves a channel silent).
std::vector<float> sine(uint32_t rate, double seconds, double hz, const std::vector<double>& amplitude) {
    size_t channels = amplitude.size(), frames = static_cast<size_t>(seconds * rate);
    std::vector<float> out(frames * channels);
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < channels; ++c)
            out[f * channels + c] = static_cast<float>(amplitude[c] * std::sin(2 * std::numbers::pi * hz * static_cast<double>(f) / rate));
    return out;
}

double measure(uint32_t rate, const std::vector<std::vector<float>>& pieces, int channels) {
    LoudnessMeter meter(channels, rate);
    for (const auto& p : pieces) meter.add(p.data(), p.size() / static_cast<size_t>(channels));
    auto lufs = meter.integrated();
    EXPECT_TRUE(lufs);
    return lufs.value_or(0);
}

double db(double amplitude) { return 20 * std::log10(amplitude); }

TEST(Loudness, ASineOfKnownLevelGivesTheRecommendationsFigure) {
    // A 997 Hz sine at full scale in one front channel reads -3.01 LUFS; the level scales in dB,
    // and every channel of a stereo pair adds its power.
    struct Case {
        uint32_t rate;
        std::vector<double> amplitude;
        double lufs;
    };
    const double quiet = 0.1;
    const Case cases[] = {
        {48000, {1.0, 0.0}, -3.01},
        {44100, {1.0, 0.0}, -3.01},
        {96000, {0.0, 1.0}, -3.01},
        {32000, {quiet}, -3.01 + db(quiet)},
        {44100, {quiet, quiet}, -3.01 + db(quiet) + 10 * std::log10(2.0)},
        {22050, {0.5, 0.5}, -3.01 + db(0.5) + 10 * std::log10(2.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.amplitude.size()) + " channels");
        int channels = static_cast<int>(c.amplitude.size());
        EXPECT_NEAR(measure(c.rate, {sine(c.rate, 3.0, 997, c.amplitude)}, channels), c.lufs, 0.05);
    }
}

TEST(Loudness, KWeightingLiftsHighsAndCutsTheLowestBass) {
    const uint32_t rate = 48000;
    double at_1k = measure(rate, {sine(rate, 3.0, 997, {0.5})}, 1);
    // The shelf: about +4 dB well above 2 kHz, where 1 kHz has +0.7 dB of it; the high pass: far
    // down at 20 Hz.
    EXPECT_NEAR(measure(rate, {sine(rate, 3.0, 8000, {0.5})}, 1) - at_1k, 3.3, 0.15);
    EXPECT_LT(measure(rate, {sine(rate, 3.0, 20, {0.5})}, 1) - at_1k, -10.0);
}

TEST(Loudness, SilenceAndQuietPartsAreGatedOut) {
    const uint32_t rate = 44100;
    auto loud = sine(rate, 2.0, 997, {0.3, 0.3});
    auto silence = [&](double seconds) { return std::vector<float>(static_cast<size_t>(rate * seconds) * 2, 0.0f); };
    // After the blocks it shares with the tone, silence is below the absolute gate: however long.
    double short_pause = measure(rate, {loud, silence(0.5)}, 2);
    EXPECT_NEAR(measure(rate, {loud, silence(10.0)}, 2), short_pause, 0.01);
    // 30 dB down: above the absolute gate, below the relative one, left out too.
    EXPECT_NEAR(measure(rate, {loud, sine(rate, 4.0, 997, {0.0095, 0.0095})}, 2), short_pause, 0.05);
    // 5 dB down: above both, and counted.
    double with_softer = measure(rate, {loud, sine(rate, 2.0, 997, {0.169, 0.169})}, 2);
    EXPECT_LT(with_softer, short_pause - 1.0);
    EXPECT_GT(with_softer, short_pause - 5.0);
}

TEST(Loudness, EffectsAtLowRatesMeasureAsTheSameToneAt44100) {
    // The weighting filters, made at 2 kHz, would be unstable (the level infinite); at 8 kHz their
    // shelf is squeezed against half the rate. Resampled, a tone at a fifth of the rate loses a
    // third of a decibel to the interpolation, less than anyone hears.
    const double at_44100 = measure(44100, {sine(44100, 3.0, 440, {0.5, 0.5})}, 2);
    for (uint32_t rate : {2000u, 3000u, 4000u, 6000u, 7999u, 8000u, 11025u}) {
        SCOPED_TRACE(rate);
        LoudnessMeter meter(2, rate);
        auto tone = sine(rate, 3.0, 440, {0.5, 0.5});
        meter.add(tone.data(), tone.size() / 2);
        std::optional<double> lufs = meter.integrated();
        ASSERT_TRUE(lufs);
        ASSERT_TRUE(std::isfinite(*lufs));
        EXPECT_NEAR(*lufs, at_44100, 0.5);
    }
}

TEST(Loudness, NothingToMeasureGivesNoFigure) {
    LoudnessMeter silent(2, 44100);
    std::vector<float> zeros(44100 * 2 * 2, 0.0f);
    silent.add(zeros.data(), 44100 * 2);
    EXPECT_FALSE(silent.integrated());
    LoudnessMeter short_one(1, 44100);
    auto tone = sine(44100, 0.35, 997, {0.5});
    short_one.add(tone.data(), tone.size());
    EXPECT_FALSE(short_one.integrated());
}

TEST(Loudness, PiecesOfAnySizeMeasureTheSame) {
    const uint32_t rate = 48000;
    auto tone = sine(rate, 2.5, 440, {0.4, 0.2});
    double whole = measure(rate, {tone}, 2);
    LoudnessMeter meter(2, rate);
    for (size_t at = 0, piece = 1; at < tone.size() / 2; at += piece, piece = piece * 3 % 1001 + 1)
        meter.add(tone.data() + at * 2, std::min(piece, tone.size() / 2 - at));
    EXPECT_NEAR(meter.integrated().value_or(0), whole, 1e-9);
}

TEST(Loudness, FiveOneLeavesTheLfeOutAndWeightsTheSurrounds) {
    const uint32_t rate = 48000;
    auto front = measure(rate, {sine(rate, 2.0, 997, {0.5, 0, 0, 0, 0, 0})}, 6);
    EXPECT_NEAR(measure(rate, {sine(rate, 2.0, 997, {0.5, 0, 0, 1.0, 0, 0})}, 6), front, 1e-6);
    EXPECT_NEAR(measure(rate, {sine(rate, 2.0, 997, {0, 0, 0, 0, 0.5, 0})}, 6) - front, 10 * std::log10(1.41), 0.01);
}

TEST(Loudness, TheLevellingGainReachesTheTargetUnlessThePeakWouldPassTheCeiling) {
    struct Case {
        double integrated, peak_db, gain_db;
    } cases[] = {
        {-26.0, -12.0, 10.0},   // lifted to -16 LUFS, its peak then at -2 dBFS
        {-6.0, -0.1, -10.0},    // turned down
        {-30.0, -3.0, 2.0},     // would need 14 dB: the peak allows 2
        {-16.0, -6.0, 0.0},
        {-20.0, -1.0, 0.0},     // a peak at the ceiling already: not lifted at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.integrated);
        double gain = levelling_gain(c.integrated, std::pow(10.0, c.peak_db / 20.0));
        EXPECT_NEAR(20.0 * std::log10(gain), c.gain_db, 1e-9);
    }
}

}  // namespace
