#pragma once
// The one AudioEngine of a test program and the capture of what it played. Destroying an engine
// ends the process, so it is made once, on first use, and never destroyed.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "tests/common/alsa_capture.h"

// The test program's engine, made after the capture file has been restarted and a stale bass.dll
// from an earlier build removed.
AudioEngine& engine();
const AlsaCapture& capture();
// What the harness's second device ("Out: monitor") played.
const AlsaCapture& monitor_capture();
// That device's number in the engine's list, by the name Wine gives it; 0 when it is not listed.
int monitor_device();
// Waits until the engine has decoded every head it was asked to keep; false at the timeout.
bool wait_for_kept_heads(int timeout_ms = 20000);
// Replaces a file while the program may be reading it, as an editor saves one: the new bytes are
// written beside it, then moved over it (tried again while the file is open).
bool save_over(const std::wstring& path, std::span<const uint8_t> bytes);

// Plays with `play` and returns what was heard from just before the call, `ms` milliseconds of
// it (left channel).
template <typename Play>
std::vector<float> hear(int ms, Play play) {
    uint64_t mark = capture().mark();
    play();
    return capture_channel(capture().read(mark, capture_frames(ms)), 0);
}

// What both harness devices heard of a play: `ms` milliseconds from just before it (left channel).
// A device that is not open (no monitor, a main device moved elsewhere) writes nothing at all: each
// file is waited for a little longer than `ms`, and what did land is returned.
struct HeardOnBoth {
    std::vector<float> main, monitor;
};
template <typename Play>
HeardOnBoth hear_on_both(int ms, Play play) {
    constexpr int kLateMs = 500;
    uint64_t main_mark = capture().mark(), monitor_mark = monitor_capture().mark();
    play();
    HeardOnBoth heard;
    heard.main = capture_channel(capture().read(main_mark, capture_frames(ms), ms + kLateMs), 0);
    heard.monitor = capture_channel(monitor_capture().read(monitor_mark, capture_frames(ms), kLateMs), 0);
    return heard;
}

// Like hear(), but stops listening once the engine's stream has ended and a quiet stretch has
// followed the sound: a short tone is heard in about its own length, not in the `max_ms` that a
// slow first play on a busy machine might need.
template <typename Play>
std::vector<float> hear_to_end(int max_ms, Play play) {
    constexpr int kStepMs = 50;
    constexpr uint64_t kQuietFrames = capture_frames(250);
    uint64_t mark = capture().mark();
    play();
    std::vector<float> heard;
    for (int ms = kStepMs; ms <= max_ms; ms += kStepMs) {
        heard = capture_channel(capture().read(mark, capture_frames(ms)), 0);
        bool sounded = first_sound(heard) < heard.size();
        if (sounded && !engine().is_active() && heard.size() >= end_of_sound(heard) + kQuietFrames) break;
    }
    return heard;
}
