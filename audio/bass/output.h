#pragma once
// One opened output device: a shared-mode WASAPI stream in event-driven mode. Opened and fed on the
// device thread; a play hands it its first block from the player's thread, under the library's lock.
#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>

#include <memory>
#include <optional>
#include <string>

#include "audio/bass/channel.h"
#include "core/platform/com_ptr.h"
#include "core/platform/unique_handle.h"

class Output {
public:
    // Opens the endpoint, asking for 16-bit stereo at `rate` (0: the device's own rate); when the
    // system will not take that, the device's rate and channels, and last its own mix format.
    static std::unique_ptr<Output> open(IMMDeviceEnumerator* enumerator, const std::wstring& id, uint32_t rate);

    const std::wstring& id() const { return id_; }
    uint32_t asked_rate() const { return asked_rate_; }
    const DeviceFormat& format() const { return format_; }
    HANDLE event() const { return event_.get(); }
    // Frames to keep queued on the device: what the system's engine takes at a time, which is one
    // period where it takes a period each period. Two periods until that has been seen.
    uint32_t target_frames() const { return target_frames_; }
    uint32_t period_frames() const { return period_frames_; }
    uint32_t buffer_frames() const { return buffer_frames_; }
    // Keeps `ms` milliseconds queued; 0 keeps what this device has been found to need. Never less
    // than a period, nor more than the device's buffer takes.
    void set_queue_ms(uint32_t ms);
    // What the engine took since the last event, while it was being fed. Once enough takes have
    // been seen, the queue comes down to the largest of them, rounded up to whole periods.
    void note_take(uint32_t frames);
    // The engine ran dry with a full queue: one period more, for as long as the device stays open.
    void grow_queue();

    // Frames queued and not played yet; nullopt once the device is gone.
    std::optional<uint32_t> padding();
    // Hands `frames` frames of interleaved floats to the device.
    bool write(const float* mix, uint32_t frames);
    bool start();
    void stop();   // stops and drops whatever is queued
    bool started() const { return started_; }

private:
    std::wstring id_;
    uint32_t asked_rate_ = 0;
    DeviceFormat format_;
    bool float_samples_ = false;
    uint32_t buffer_frames_ = 0;
    uint32_t target_frames_ = 0;
    uint32_t period_frames_ = 0;
    uint32_t needed_frames_ = 0;  // the least queue found to hold on this device
    uint32_t largest_take_ = 0, takes_seen_ = 0;
    bool fixed_ = false;          // set_queue_ms was given a length
    bool started_ = false;
    ComPtr<IAudioClient> client_;
    ComPtr<IAudioRenderClient> render_;
    UniqueKernelHandle event_;
};
