#pragma once
// Integrated loudness after ITU-R BS.1770-4: K-weighting (a high shelf and a high pass), mean square
// over 400 ms blocks overlapping by 75 %, channel weights, an absolute gate at -70 LUFS and a
// relative gate 10 LU below the loudness of the blocks that pass the first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class LoudnessMeter {
public:
    // 1 to 32 channels in WAVE order (a sixth channel and beyond: 5.1's LFE is left out, its
    // surrounds weighted by 1.41), any rate from 8 kHz up.
    LoudnessMeter(int channels, uint32_t sample_rate);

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
    void end_step();

    int channels_;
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
