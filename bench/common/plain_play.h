#pragma once
// The path a click took before anything was kept for it, which the audio benches hold their figures
// against.
#include <windows.h>

#include <string>

#include "audio/bass_loader.h"
#include "bench/common/bench_clock.h"
#include "core/platform/file_io.h"

// Frees and initialises the library with nothing kept, reads the whole file for its size, creates
// the stream and plays it; returns the milliseconds that took.
inline double plain_play(const std::wstring& path) {
    const BassFunctions& b = bass();
    double start = now_ms();
    b.free();
    b.init(1, 44100, 0, nullptr, nullptr);
    auto bytes = read_file(path);
    QWORD size = bytes ? bytes->size() : 0;
    HSTREAM s = b.stream_create_file(FALSE, path.c_str(), 0, size, BASS_UNICODE);
    b.channel_play(s, FALSE);
    return now_ms() - start;
}
