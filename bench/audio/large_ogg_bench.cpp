// What a large Ogg Vorbis file costs the program: one is made in a temporary folder (1 GB unless a
// size in MiB is given; its audio repeated from a short fixture), checked as a dropped file is
// (opened to see that it plays, on the window's thread), played, and moved to its middle. Prints the
// time of each step and the working set the process has after it (and its peak); asserts nothing.
//   large_ogg_bench [MIB]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/audio_engine.h"
#include "audio/file_level.h"
#include "bench/common/bench_clock.h"
#include "bench/common/bench_folder.h"
#include "core/platform/file_io.h"
#include "tests/audio/fixture_files.h"
#include "tests/audio/long_ogg.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr DWORD kPlayedMs = 1000;
// The library starts the system's codec framework in the background a little after it starts, which
// takes memory of its own: the figures are taken after that.
constexpr DWORD kCodecFrameworkSettleMs = 5000;

struct Memory {
    double now, peak;  // MiB
};

Memory memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {static_cast<double>(counters.WorkingSetSize) / kMiB, static_cast<double>(counters.PeakWorkingSetSize) / kMiB};
}

void print(const char* step, double ms, const Memory& before) {
    Memory after = memory();
    std::printf("  %-44s %9.1f ms   working set %7.1f MiB (%+7.1f), peak %7.1f MiB (%+7.1f)\n", step, ms, after.now, after.now - before.now,
                after.peak, after.peak - before.peak);
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    auto fixture = fixture_bytes("vorbis_44100_784hz.ogg");
    if (fixture.empty()) {
        std::printf("large_ogg_bench: fixtures not found under %s\n", audio_fixtures_folder());
        return 1;
    }
    std::wstring folder = bench_folder(L"large-ogg-bench");
    std::wstring path = folder + L"large.ogg";
    double start = now_ms();
    if (!write_long_ogg_file(path, fixture, copies_for_bytes(fixture, mib << 20))) {
        std::printf("large_ogg_bench: could not write %llu MiB into the temporary folder\n", static_cast<unsigned long long>(mib));
        return 1;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    double size_mib = static_cast<double>(uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow) / kMiB;
    std::printf("large Ogg Vorbis file: %.1f MiB, written in %.0f ms\n", size_mib, now_ms() - start);

    auto* engine = new AudioEngine();
    engine->device_count();  // the library loaded and its devices listed before anything is measured
    Sleep(kCodecFrameworkSettleMs);
    Memory base = memory();
    std::printf("  %-44s %9s      working set %7.1f MiB, peak %7.1f MiB\n", "before", "", base.now, base.peak);

    Memory before = memory();
    start = now_ms();
    bool decodes = file_decodes(path);
    print(decodes ? "dropped: checked that it plays" : "dropped: refused (does not decode)", now_ms() - start, before);

    before = memory();
    start = now_ms();
    engine->play_file(path, 1);
    double play_ms = now_ms() - start;
    Sleep(kPlayedMs);
    print("played: play_file, then 1 s of playing", play_ms, before);

    before = memory();
    start = now_ms();
    engine->set_position(engine->length() / 2);
    double seek_ms = now_ms() - start;
    Sleep(kPlayedMs);
    print("moved to its middle, then 1 s of playing", seek_ms, before);
    std::printf("  %-44s %9.0f s of %.0f s\n", "position after moving and 1 s of playing", engine->position_seconds(), engine->length_seconds());

    engine->stop();
    delete_file(path);
    RemoveDirectoryW(folder.c_str());
    delete engine;  // ends the process
    return 0;
}
