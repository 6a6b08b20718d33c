#pragma once
// What the Windows audio tests share: the test program's engine and capture (tests/common), and
// files to play.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "tests/common/alsa_capture.h"
#include "tests/common/test_audio.h"
#include "tests/common/temp_dir.h"

// The heard tone: its frequency (within `tolerance` Hz, or the share a starved device may cost when
// that is more), and that it is a tone (loud enough) at all.
void expect_tone(const std::vector<float>& heard, double hz, double tolerance);

// Writes bytes to a file in `dir` and returns its path.
std::wstring write_test_file(const TempDir& dir, const std::wstring& name, const std::vector<uint8_t>& bytes);
// The committed fixture as a Windows path.
std::wstring fixture_wpath(const std::string& name);
