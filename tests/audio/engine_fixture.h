#pragma once
// What the Windows audio tests share: the one AudioEngine of the test program (destroying an
// engine ends the process, so it is made once and never destroyed), the capture of what was
// played, and files to play.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "tests/common/alsa_capture.h"
#include "tests/common/temp_dir.h"

// The test program's engine, made on first use (after the capture file has been restarted and a
// stale bass.dll from an earlier build removed).
AudioEngine& engine();
const AlsaCapture& capture();

// Writes bytes to a file in `dir` and returns its path.
std::wstring write_test_file(const TempDir& dir, const std::wstring& name, const std::vector<uint8_t>& bytes);
// The committed fixture as a Windows path.
std::wstring fixture_wpath(const std::string& name);

// Plays with `play` and returns what was heard from just before the call, `ms` milliseconds of
// it (left channel).
template <typename Play>
std::vector<float> hear(int ms, Play play) {
    uint64_t mark = capture().mark();
    play();
    return capture_channel(capture().read(mark, capture_frames(ms)), 0);
}
