#include "audio/bass/monitor_output.h"

#include <algorithm>

#include "audio/decoding/pcm_samples.h"

namespace {

// A monitor whose device fell behind the main output (it ran dry once) drops the oldest audio beyond
// what its device holds and this many of its periods more, so that it never lags by more. The system
// takes a device's audio a few periods at a time, not always at the moment the main output takes its.
constexpr size_t kMostWaitingPeriods = 2;

}  // namespace

std::unique_ptr<MonitorOutput> MonitorOutput::open(IMMDeviceEnumerator* enumerator, const std::wstring& id, const DeviceFormat& main) {
    auto output = Output::open(enumerator, id, main.sample_rate);
    if (!output) return nullptr;
    auto monitor = std::unique_ptr<MonitorOutput>(new MonitorOutput());
    const DeviceFormat& own = output->format();
    monitor->main_ = main;
    monitor->output_ = std::move(output);
    if (own.sample_rate != main.sample_rate) monitor->resampler_ = std::make_unique<Resampler>(own.channels, main.sample_rate, own.sample_rate);
    monitor->limiter_.set_rate(own.sample_rate);
    return monitor;
}

bool MonitorOutput::play(std::vector<float>& block, uint32_t frames, bool limit) {
    const DeviceFormat& own = output_->format();
    size_t oc = static_cast<size_t>(own.channels);
    if (limit || limiter_.engaged()) limiter_.process(block.data(), frames, main_.channels);
    const float* in = block.data();
    if (own.channels != main_.channels) {
        mapped_.resize(frames * oc);
        map_channels(block.data(), main_.channels, mapped_.data(), own.channels, frames);
        in = mapped_.data();
    }
    if (waiting_at_ > 0) {
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(waiting_at_));
        waiting_at_ = 0;
    }
    if (resampler_) {
        size_t room = static_cast<size_t>(frames) * own.sample_rate / main_.sample_rate + Resampler::kLookahead + 1;
        size_t old = waiting_.size(), used = 0;
        waiting_.resize(old + room * oc);
        size_t made = resampler_->process(in, frames, &used, waiting_.data() + old, room);
        waiting_.resize(old + made * oc);
    } else {
        waiting_.insert(waiting_.end(), in, in + static_cast<size_t>(frames) * oc);
    }
    size_t most = (output_->buffer_frames() + kMostWaitingPeriods * output_->period_frames()) * oc;
    if (waiting_.size() > most) waiting_.erase(waiting_.begin(), waiting_.end() - static_cast<std::ptrdiff_t>(most));
    if (!feed()) return false;
    if (!output_->started()) output_->start();
    return true;
}

bool MonitorOutput::feed() {
    auto padding = output_->padding();
    if (!padding) return false;
    size_t oc = static_cast<size_t>(output_->format().channels);
    // All that waits, as far as the device takes it: the main output's queue is what the monitor
    // holds too, so the two stay in step and the monitor runs dry no sooner than the main output.
    uint32_t room = output_->buffer_frames() > *padding ? output_->buffer_frames() - *padding : 0;
    size_t waiting_frames = (waiting_.size() - waiting_at_) / oc;
    auto frames = static_cast<uint32_t>(std::min<size_t>(waiting_frames, room));
    if (frames > 0 && output_->write(waiting_.data() + waiting_at_, frames)) waiting_at_ += frames * oc;
    return true;
}

void MonitorOutput::stop() {
    output_->stop();
    waiting_.clear();
    waiting_at_ = 0;
    if (resampler_) resampler_->reset();
}
