// A click's first buffer, per format: from the click handler's call (play_slot) until the first
// decoded buffer is on the device (BASS_ChannelPlay returns once it is), for effects whose heads the
// board had warmed (their pages shown), clicked 100 ms apart and back to back, against the plain path (the device released by every free,
// the whole file read to learn its size, the stream opened from the file) in the same run; the
// ratio; and the memory the heads of a full board of 120 effects hold. Prints the figures; asserts
// nothing.
//   first_buffer_bench [RUNS]
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/start.h"
#include "audio/bass_loader.h"
#include "bench/common/bench_clock.h"
#include "bench/common/plain_play.h"
#include "bench/common/program_objects.h"
#include "board/board_names.h"
#include "board/play_slot.h"
#include "core/platform/file_io.h"
#include "core/store/effect_store.h"
#include "core/text/utf16.h"
#include "tests/audio/fixture_files.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/temp_dir.h"

namespace {

struct Format {
    const char* what;
    const char* extension;
    std::vector<uint8_t> bytes;
    std::vector<int> slots;  // the board's slots that hold a file of this format
};

std::vector<Format> formats() {
    std::vector<Format> f = {
        {"WAV (16-bit 44.1 kHz stereo)", "wav", tone_wav(WavSpec{}, 1.0, 440), {}},
        {"MP3 (MPEG-1 CBR 44.1 kHz)", "mp3", fixture_bytes("mpeg1_cbr_44100_1000hz.mp3"), {}},
        {"M4A (AAC 44.1 kHz)", "m4a", fixture_bytes("aac_44100_698hz.m4a"), {}},
        {"FLAC (48 kHz stereo)", "flac", fixture_bytes("flac_48000_659hz.flac"), {}},
        {"OGG (Vorbis 44.1 kHz)", "ogg", fixture_bytes("vorbis_44100_784hz.ogg"), {}},
        {"AIFF (32 kHz)", "aiff", fixture_bytes("aiff_32000_523hz.aiff"), {}},
    };
    return f;
}

// A board of 120 effects, each a file of its own, the formats taking turns on every page.
std::vector<FieldAssignments> board(std::vector<Format>& f, const std::wstring& music) {
    std::vector<FieldAssignments> records;
    for (int slot = slot::first_effect; slot <= slot::last_effect; ++slot) {
        Format& format = f[static_cast<size_t>(slot) % f.size()];
        std::string file = "effect" + std::to_string(slot) + "." + format.extension;
        write_file(music + L"\\" + to_utf16(file), format.bytes);
        format.slots.push_back(slot);
        records.push_back({{field::slot, StoredNumber(slot)}, {field::title, "音效" + std::to_string(slot)}, {field::file, file}});
    }
    return records;
}

bool wait_for_heads(AudioEngine& engine, DWORD timeout_ms) {
    const double until = now_ms() + timeout_ms;
    while (engine.heads_info().pending > 0) {
        if (now_ms() > until) return false;
        Sleep(20);
    }
    return true;
}

// What the program's start leaves the codec framework before a first click comes.
constexpr DWORD kSettleMs = 1500;
constexpr DWORD kWarmTimeoutMs = 60000;
// A host's clicks come apart: what a click leaves to the background (the rest of its decoding, the
// last effect's closing) is done before the next, and the library's threads are asleep when it comes.
constexpr DWORD kBetweenClicksMs = 100;

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 40;
    TempDir run_dir;
    const std::wstring music = run_dir.path() + L"\\music";
    CreateDirectoryW(music.c_str(), nullptr);
    std::vector<Format> f = formats();
    for (const Format& format : f)
        if (format.bytes.empty()) {
            std::printf("first_buffer_bench: a fixture is missing under %s\n", audio_fixtures_folder());
            return 1;
        }
    if (!create_store(run_dir.path() + L"/yx.edb", store_password(), board(f, music))) {
        std::fprintf(stderr, "first_buffer_bench: cannot write the store\n");
        return 1;
    }
    Program& p = make_program_objects(run_dir.path());
    if (!load_main_window(*p.main_window)) return 1;
    p.main_window->finish_start();  // its reload warms the first page
    // Every page shown once, the first one last, as a host looking through the board does.
    for (int item = slot::pages; item >= 1; --item) on_nav_item(item);
    const double warm_start = now_ms();
    const bool warmed = wait_for_heads(*p.audio_engine, kWarmTimeoutMs);
    const double warm_ms = now_ms() - warm_start;
    const HeadsInfo heads = p.audio_engine->heads_info();
    Sleep(kSettleMs);
    play_slot(f[0].slots[0]);  // the device opens: not a click a host repeats

    std::printf("first buffer: from the click handler's call (play_slot) to the first decoded buffer handed to the device\n");
    std::printf("  heads of 120 effects (6 pages shown): %llu kept, %.2f MB of %.0f MB allowed, decoded in %.0f ms in the background%s\n",
                static_cast<unsigned long long>(heads.heads), static_cast<double>(heads.bytes) / (1 << 20),
                static_cast<double>(heads.most_bytes) / (1 << 20), warm_ms, warmed ? "" : " (NOT all decoded)");
    std::printf("  %-30s %21s %21s %21s %7s\n", "format", "warmed, 100 ms apart", "warmed, back to back", "plain path", "ratio");
    for (const Format& format : f) {
        std::vector<double> apart, back_to_back, plain;
        play_slot(format.slots[0]);  // the device opens again after the plain plays
        for (int i = 0; i < 2 * runs; ++i) {
            const bool rested = i % 2 == 0;
            if (rested) Sleep(kBetweenClicksMs);
            double start = now_ms();
            play_slot(format.slots[static_cast<size_t>(i) % format.slots.size()]);
            (rested ? apart : back_to_back).push_back(now_ms() - start);
        }
        bass().set_config(BASS_CONFIG_KEEP_DEVICE, 0);
        for (int i = 0; i < runs; ++i) {
            int slot_index = format.slots[static_cast<size_t>(i) % format.slots.size()];
            plain.push_back(plain_play(music + L"\\effect" + std::to_wstring(slot_index) + L"." + to_utf16(format.extension)));
        }
        bass().set_config(BASS_CONFIG_KEEP_DEVICE, 1);
        Spread a = spread_of(apart), b = spread_of(back_to_back), pl = spread_of(plain);
        std::printf("  %-30s %7.3f ms (p90 %5.2f) %7.3f ms (p90 %5.2f) %7.2f ms (p90 %5.1f) %6.0fx\n", format.what, a.median, a.p90,
                    b.median, b.p90, pl.median, pl.p90, pl.median / a.median);
    }
    std::printf("  (medians; the ratio is the plain path's over the warmed click's 100 ms apart)\n");
    std::printf("  (%d clicks each way and %d plain plays per format)\n", runs, runs);
    bass().set_config(BASS_CONFIG_KEEP_DEVICE, 0);  // every stream closed before the process ends
    bass().free();
    ExitProcess(0);  // the engine's teardown would end the process anyway
}
