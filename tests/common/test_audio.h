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
