// A click through the board's command path against the call a click made before it existed, in the
// same run: from the click's call until the first decoded buffer is on the device, for warmed WAV and
// MP3 effects clicked 100 ms apart, in turns (new, old, new, old...). The old call is what the click
// handler did: the volume handed over, then the engine's play with the slot's file, loop and level.
// Prints the figures; asserts nothing.
//   command_path_bench [RUNS]
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/start.h"
#include "audio/audio_engine.h"
#include "audio/bass_loader.h"
#include "bench/common/bench_clock.h"
#include "bench/common/program_objects.h"
#include "board/board_names.h"
#include "board/command_path.h"
#include "board/effect_levels.h"
#include "board/live_settings.h"
#include "board/main_window.h"
#include "core/platform/file_io.h"
#include "core/store/effect_store.h"
#include "tests/audio/fixture_files.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/temp_dir.h"

namespace {

constexpr DWORD kSettleMs = 1500, kBetweenClicksMs = 100;

struct Effect {
    const char* what;
    const char* file;
    int slot;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 40;
    TempDir run_dir;
    const std::wstring music = run_dir.path() + L"\\music";
    CreateDirectoryW(music.c_str(), nullptr);
    const Effect effects[] = {{"WAV (16-bit 44.1 kHz stereo)", "a.wav", 1}, {"MP3 (MPEG-1 CBR 44.1 kHz)", "b.mp3", 2}};
    write_file(music + L"\\a.wav", tone_wav(WavSpec{}, 1.0, 440));
    write_file(music + L"\\b.mp3", fixture_bytes("mpeg1_cbr_44100_1000hz.mp3"));
    std::vector<FieldAssignments> records;
    for (const Effect& e : effects) records.push_back({{field::slot, StoredNumber(e.slot)}, {field::title, std::string(e.what)}, {field::file, std::string(e.file)}});
    if (!create_store(run_dir.path() + L"/yx.edb", store_password(), records)) return 1;
    Program& p = make_program_objects(run_dir.path());
    if (!load_main_window(*p.main_window)) return 1;
    p.main_window->finish_start();
    Sleep(kSettleMs);
    run_command(Command{CommandKind::play, effects[0].slot});  // the device opens

    std::printf("click to first buffer: the command path against the click handler's old call, in turns\n");
    std::printf("  %-30s %22s %22s %7s\n", "effect", "command path", "old call", "ratio");
    for (const Effect& e : effects) {
        std::vector<double> through_path, old_call;
        const std::wstring path = music + L"\\" + std::wstring(e.file, e.file + std::strlen(e.file));
        for (int i = 0; i < 2 * runs; ++i) {
            Sleep(kBetweenClicksMs);
            const double start = now_ms();
            if (i % 2 == 0) {
                run_command(Command{CommandKind::play, e.slot});
            } else {
                p.audio_engine->set_volume(p.main_window->value(control::volume_slider));
                p.audio_engine->play_file(path, chosen_device(), slot_loops(e.slot), effect_gain(e.file));
            }
            (i % 2 == 0 ? through_path : old_call).push_back(now_ms() - start);
        }
        const Spread a = spread_of(through_path), b = spread_of(old_call);
        std::printf("  %-30s %8.3f ms (p90 %5.2f) %8.3f ms (p90 %5.2f) %6.2fx\n", e.what, a.median, a.p90, b.median, b.p90, a.median / b.median);
    }
    std::printf("  (medians of %d clicks each; the ratio is the command path's over the old call's)\n", runs);
    bass().set_config(BASS_CONFIG_KEEP_DEVICE, 0);
    bass().free();
    ExitProcess(0);
}
