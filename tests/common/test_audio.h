#pragma once
// The one AudioEngine of a test program and the capture of what it played. Destroying an engine
// ends the process, so it is made once, on first use, and never destroyed.
#include <cstdint>
#include <vector>

#include "audio/audio_engine.h"
#include "tests/common/alsa_capture.h"

// The test program's engine, made after the capture file has been restarted and a stale bass.dll
// from an earlier build removed.
AudioEngine& engine();
const AlsaCapture& capture();
// What the harness's second device ("Out: monitor") played.
const AlsaCapture& monitor_capture();

// Plays with `play` and returns what was heard from just before the call, `ms` milliseconds of
// it (left channel).
template <typename Play>
std::vector<float> hear(int ms, Play play) {
    uint64_t mark = capture().mark();
    play();
    return capture_channel(capture().read(mark, capture_frames(ms)), 0);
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
