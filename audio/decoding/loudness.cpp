/*
 * Measures integrated loudness. The constructor works out K-weighting biquad coefficients for the
 * rate the filters run at, adding a resampler when the source rate is too low. add passes
 * interleaved frames, through that resampler if there is one, to weigh. weigh filters each
 * channel, sums the weighted squares over 100 ms steps and calls end_step, which turns every run
 * of four consecutive steps into one block mean square. integrated gates the stored block powers
 * twice. Filter states and the step being filled carry over between add calls, so pieces may be of
 * any size.
 */
#include "audio/decoding/loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The K-weighting filters' analog prototypes, from which the coefficients at any rate follow by
// the bilinear transform (at 48 kHz they are the coefficients the recommendation lists).
constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kShelfBandRatio = 0.4996667741545416;
constexpr double kHighPassHz = 38.13547087602444;
constexpr double kHighPassQ = 0.5003270373238773;

constexpr double kLoudnessOffset = -0.691;  // makes a 1 kHz sine at full scale in one channel -3.01
constexpr double kAbsoluteGate = -70.0;     // LUFS
constexpr double kRelativeGate = -10.0;     // LU below the absolutely gated loudness
constexpr size_t kStepsPerBlock = 4;        // 400 ms blocks, starting every 100 ms
constexpr int kLfeChannel = 3;              // in WAVE order
constexpr double kSurroundWeight = 1.41;
constexpr int kFirstSurround = 4, kLastSurround = 5;
constexpr size_t kResampledPiece = 4096;  // frames

// The rate the weighting filters run at.
uint32_t filter_rate(uint32_t sample_rate) {
    // Rates below kLowestRate are measured at kResampledRate (4000 Hz becomes 48000 Hz); 8000 Hz
    // and above are kept as they are.
    return sample_rate > 0 && sample_rate < LoudnessMeter::kLowestRate ? LoudnessMeter::kResampledRate : sample_rate;
}

// Mean square to LUFS, e.g. power 0.1 gives -10.691; the power must be positive, so callers leave
// out zero blocks.
double loudness_of(double power) { return kLoudnessOffset + 10.0 * std::log10(power); }

}  // namespace

// Direct form I. The a coefficients are already divided by a0, so no leading feedback term
// appears. The two inputs and two outputs before this one shift down after each sample, so each
// filter needs its own state per channel.
double LoudnessMeter::FilterState::run(const Biquad& f, double x) {
    double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

LoudnessMeter::LoudnessMeter(int channels, uint32_t source_rate)
    : channels_(channels),
      shelf_state_(static_cast<size_t>(channels)),
      high_pass_state_(static_cast<size_t>(channels)),
      weights_(static_cast<size_t>(channels), 1.0),
      step_frames_(std::max<size_t>(1, filter_rate(source_rate) / 10)) {
    uint32_t sample_rate = filter_rate(source_rate);
    if (sample_rate != source_rate) {
        resampler_ = std::make_unique<Resampler>(channels, source_rate, sample_rate);
        // One interleaved piece of at most kResampledPiece frames, which is reused for every call
        // to process.
        resampled_.resize(kResampledPiece * static_cast<size_t>(channels));
    }
    // Bilinear transform with a pre-warped frequency. vh is the shelf's linear gain (10^(4/20),
    // about 1.585), and vb is vh raised to the band ratio (about 1.259).
    double k = std::tan(std::numbers::pi * kShelfHz / sample_rate);
    double vh = std::pow(10.0, kShelfGainDb / 20.0);
    double vb = std::pow(vh, kShelfBandRatio);
    double a0 = 1.0 + k / kShelfQ + k * k;
    shelf_ = {(vh + vb * k / kShelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / kShelfQ + k * k) / a0,
              2.0 * (k * k - 1.0) / a0, (1.0 - k / kShelfQ + k * k) / a0};
    k = std::tan(std::numbers::pi * kHighPassHz / sample_rate);
    a0 = 1.0 + k / kHighPassQ + k * k;
    // A numerator of 1, -2, 1 cancels DC: once a constant input has settled, y(1 + a1 + a2) = 0,
    // so the output is zero.
    high_pass_ = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / kHighPassQ + k * k) / a0};
    // The LFE weight is set only with at least four channels, and the surround weights only for
    // the channels present: stereo keeps 1, 1.
    if (channels > kLfeChannel) weights_[kLfeChannel] = 0.0;
    for (int c = kFirstSurround; c <= kLastSurround && c < channels; ++c) weights_[static_cast<size_t>(c)] = kSurroundWeight;
}

void LoudnessMeter::add(const float* frames, size_t count) {
    if (!resampler_) return weigh(frames, count);
    size_t channels = static_cast<size_t>(channels_);
    while (count > 0) {
        size_t used = 0;
        // The resampler takes `used` input frames and writes `made` output frames, at most one
        // piece. The loop repeats until every input frame has been taken, and the pointer moves by
        // whole interleaved frames.
        size_t made = resampler_->process(frames, count, &used, resampled_.data(), kResampledPiece);
        weigh(resampled_.data(), made);
        frames += used * channels;
        count -= used;
    }
}

void LoudnessMeter::weigh(const float* frames, size_t count) {
    size_t channels = static_cast<size_t>(channels_);
    for (size_t f = 0; f < count; ++f) {
        for (size_t c = 0; c < channels; ++c) {
            // A value no signal has would stay in the filters for good.
            float x = frames[f * channels + c];
            if (!std::isfinite(x)) x = 0.0f;
            // The shelf runs first, then the high pass, each channel with its own state.
            double y = high_pass_state_[c].run(high_pass_, shelf_state_[c].run(shelf_, x));
            step_power_ += weights_[c] * y * y;
        }
        // A step can end partway through one add call and continue from the previous one.
        if (++in_step_ == step_frames_) end_step();
    }
}

void LoudnessMeter::end_step() {
    for (size_t i = 0; i + 1 < kStepsPerBlock; ++i) last_steps_[i] = last_steps_[i + 1];
    last_steps_[kStepsPerBlock - 1] = step_power_;
    step_power_ = 0;
    in_step_ = 0;
    // The first three steps make no block; the fourth and every step after it complete one. At 48
    // kHz the first block ends after 19200 frames, and a new block follows every 4800 frames.
    if (++steps_ < kStepsPerBlock) return;
    double sum = 0;
    for (double s : last_steps_) sum += s;
    // The sum is divided by the frames in a block, not by the channels, so the channel
    // contributions add up as the weights allow.
    block_powers_.push_back(sum / static_cast<double>(kStepsPerBlock * step_frames_));
}

std::optional<double> LoudnessMeter::integrated() const {
    auto gated_mean = [this](double threshold) -> std::optional<double> {
        double sum = 0;
        size_t n = 0;
        for (double p : block_powers_) {
            // A block of power 0 is skipped, since its loudness would be the log of zero.
            if (p > 0 && loudness_of(p) > threshold) {
                sum += p;
                ++n;
            }
        }
        if (n == 0) return std::nullopt;
        return sum / static_cast<double>(n);
    };
    std::optional<double> absolute = gated_mean(kAbsoluteGate);
    if (!absolute) return std::nullopt;
    // The relative gate sits 10 LU below the loudness of the blocks that pass the absolute gate,
    // but never below -70. An absolute result of -20 LUFS puts it at -30.
    std::optional<double> relative = gated_mean(std::max(kAbsoluteGate, loudness_of(*absolute) + kRelativeGate));
    // When no block passes the relative gate, the absolutely gated mean is used.
    return loudness_of(relative ? *relative : *absolute);
}

double levelling_gain(double integrated, double sample_peak) {
    double gain_db = kTargetLoudness - integrated;
    // The gain is limited only for a positive peak. For example, -23 LUFS asks for +7 dB, but a
    // peak of 0.5 (-6.02 dBFS) allows -1 + 6.02 = 5.02 dB, so the factor is about 1.78.
    if (sample_peak > 0) gain_db = std::min(gain_db, kPeakCeilingDb - 20.0 * std::log10(sample_peak));
    return std::pow(10.0, gain_db / 20.0);
}
