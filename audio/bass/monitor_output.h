#pragma once
// The monitor: a second output device that plays what the main output plays, at the same time and
// from the same decoded frames. The main output's render hands it each block it mixed; the block
// waits in a queue, in the monitor's own format, until the monitor's device has room for it. Used on
// the device thread only.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/bass/channel.h"
#include "audio/bass/limiter.h"
#include "audio/bass/output.h"
#include "audio/decoding/resampler.h"

class MonitorOutput {
public:
    // Opens the endpoint asking for the main output's rate; null when it cannot be opened.
    static std::unique_ptr<MonitorOutput> open(IMMDeviceEnumerator* enumerator, const std::wstring& id, const DeviceFormat& main);

    const std::wstring& id() const { return output_->id(); }
    HANDLE event() const { return output_->event(); }

    // Takes a block the main output was given (its format, interleaved) and hands the device what it
    // has room for, starting it with the first block. `limit`: the block is a mix of several streams.
    // False once the device is gone.
    bool play(std::vector<float>& block, uint32_t frames, bool limit);
    // On the device's event: hands it more of what waits. False once the device is gone.
    bool feed();
    // Stops at once and drops what waits.
    void stop();

private:
    MonitorOutput() = default;
    std::unique_ptr<Output> output_;
    DeviceFormat main_;
    std::unique_ptr<Resampler> resampler_;  // from the main output's rate to the monitor's
    Limiter limiter_;
    std::vector<float> mapped_, waiting_;   // waiting_: frames for the device, in its format
    size_t waiting_at_ = 0;                 // in floats
};
