#pragma once
// Changes the sample rate of interleaved float frames, block by block, keeping its state between
// blocks. Equal rates pass the samples through untouched; otherwise it interpolates with a 4-point
// cubic (Catmull-Rom), which keeps tones clean at the small ratios between common device rates.
#include <cstddef>
#include <cstdint>
#include <vector>

class Resampler {
public:
    Resampler(int channels, uint32_t from_rate, uint32_t to_rate);

    // Consumes input frames and writes up to `out_frames` output frames. Returns the frames
    // written; `*in_used` receives the input frames consumed (every one, unless `out` filled up).
    size_t process(const float* in, size_t in_frames, size_t* in_used, float* out, size_t out_frames);
    // Forgets the frames held back, as after a seek.
    void reset();
    // Input frames the interpolation holds back before their output is due: feeding this many
    // frames of silence after the last frame brings all of it out.
    static constexpr size_t kLookahead = 2;

private:
    int channels_;
    bool passthrough_;
    double step_;          // input frames per output frame
    double frac_ = 0;      // position between window frames 1 and 2
    size_t filled_ = 0;    // window frames loaded since the last reset
    // 4 frames x[-1], x[0], x[1], x[2], kept in a circle from `oldest_`: a new frame takes the
    // oldest one's place instead of moving the others down (a stream's first block is resampled on
    // the way to the device).
    std::vector<float> window_;
    size_t oldest_ = 0;
    static constexpr size_t kWindowFrames = 4;
    // Frame i (0: x[-1]) of the window.
    float* at(size_t i, size_t channels) { return window_.data() + ((oldest_ + i) % kWindowFrames) * channels; }
    void push(const float* frame, size_t channels);
    // process for `kChannels` channels (0: channels_), so that the common counts copy and interpolate
    // without a loop's bookkeeping.
    template <size_t kChannels>
    size_t interpolate(const float* in, size_t in_frames, size_t* in_used, float* out, size_t out_frames);
};

// Copies frames from one channel layout to another: equal counts copy, mono goes to both front
// channels, stereo to mono is averaged, other channels map one to one and extra outputs are silent.
void map_channels(const float* in, int in_channels, float* out, int out_channels, size_t frames);
