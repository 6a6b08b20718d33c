#pragma once
// Integrated loudness after ITU-R BS.1770-4: K-weighting (a high shelf and a high pass), mean square
// over 400 ms blocks overlapping by 75 %, channel weights, an absolute gate at -70 LUFS and a
// relative gate 10 LU below the loudness of the blocks that pass the first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "audio/decoding/resampler.h"

class LoudnessMeter {
public:
    // 1 to 32 channels in WAVE order (a sixth channel and beyond: 5.1's LFE is left out, its
    // surrounds weighted by 1.41), at any rate: below kLowestRate the frames are measured after
    // resampling to kResampledRate, since the weighting filters work only well below half the
    // rate (its shelf, at 1.7 kHz, makes them unstable below about 3.4 kHz).
    LoudnessMeter(int channels, uint32_t sample_rate);
    static constexpr uint32_t kLowestRate = 8000;
    static constexpr uint32_t kResampledRate = 48000;  // the rate the recommendation states its filters at

    // Interleaved frames, in as many pieces as convenient.
    void add(const float* frames, size_t count);
    // LUFS; nothing before one whole block, or when every block is below the absolute gate.
    std::optional<double> integrated() const;

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
    };
    struct FilterState {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double run(const Biquad& f, double x);
    };
    // Adds frames at the filters' rate.
    void weigh(const float* frames, size_t count);
    void end_step();

    int channels_;
    std::unique_ptr<Resampler> resampler_;  // for a rate below kLowestRate
    std::vector<float> resampled_;
    Biquad shelf_{}, high_pass_{};
    std::vector<FilterState> shelf_state_, high_pass_state_;
    std::vector<double> weights_;
    size_t step_frames_;      // 100 ms: blocks start every step and span four
    size_t in_step_ = 0;      // frames added to the current step
    double step_power_ = 0;   // weighted sum of squares in the current step
    std::array<double, 4> last_steps_{};  // the last four steps' sums, oldest first
    size_t steps_ = 0;
    std::vector<double> block_powers_;  // weighted mean square of every block
};

// The loudness every effect is brought to, and the sample peak it may not pass on the way.
inline constexpr double kTargetLoudness = -16.0;   // LUFS
inline constexpr double kPeakCeilingDb = -1.0;     // dBFS

// The gain (a factor on the samples) that brings an effect of `integrated` LUFS to kTargetLoudness,
// lowered where its sample peak (1 = full scale) would pass kPeakCeilingDb.
double levelling_gain(double integrated, double sample_peak);
