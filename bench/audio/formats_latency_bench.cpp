// How long a play of each container takes, from the play_file call until its first decoded buffer is
// on the device (BASS_ChannelPlay returns once it is): an M4A (AAC), a FLAC and an Ogg Vorbis effect
// played before, against a WAVE file of the same length played before; the first M4A play of the
// process, once the program's start has given the codec framework time to start in the background
// and has prepared the board's effects (as the program does at start); and M4A files that were
// neither played nor prepared before (a file the board does not hold).
// And the speed of the loudness meter, in seconds of audio measured per second, alone and with each
// format's decoding through the library's decoding streams (as the program measures its effects).
// Prints the figures; asserts nothing.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/decoding/loudness.h"
#include "audio/file_level.h"
#include "audio/prepared_files.h"
#include "bench/common/bench_clock.h"
#include "bench/common/bench_folder.h"
#include "core/platform/file_io.h"
#include "tests/audio/fixture_files.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/test_audio.h"

namespace {

// A host's first click comes when the program has been running a few seconds: by then the codec
// framework has started in the background (it waits 2 s after the library's start, then takes about
// a second under Wine) and the board's effects are prepared.
constexpr DWORD kStartMs = 5000;
constexpr int kRuns = 30;
constexpr int kOtherFiles = 10;  // more M4A effects of the board, and as many the board does not hold

double timed_play(const std::wstring& path) {
    double start = now_ms();
    engine().play_file(path, 1);
    return now_ms() - start;
}

// Seconds of 44.1 kHz stereo audio the meter measures per second of work.
double loudness_speed() {
    constexpr uint32_t kRate = 44100;
    constexpr double kSeconds = 60;
    std::vector<float> audio(static_cast<size_t>(kRate * kSeconds) * 2);
    for (size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<float>((i * 7919 % 2001) / 1000.0 - 1.0) * 0.3f;
    double start = now_ms();
    LoudnessMeter meter(2, kRate);
    meter.add(audio.data(), audio.size() / 2);
    meter.integrated();
    return kSeconds / ((now_ms() - start) / 1000.0);
}

// Seconds of the file's audio decoded and measured per second of work, over at least kMeasuringMs.
constexpr double kMeasuringMs = 1000;
double measuring_speed(const std::wstring& path) {
    double audio_seconds = 0;
    double start = now_ms();
    do {
        std::optional<FileLevel> level = measure_file_level(path);
        if (!level) return 0;
        audio_seconds += level->seconds;
    } while (now_ms() - start < kMeasuringMs);
    return audio_seconds / ((now_ms() - start) / 1000.0);
}

void print_measuring_speeds(const std::wstring& folder) {
    struct Measured {
        const char* what;
        const char* fixture;  // none: a WAVE tone of 20 s
    } files[] = {
        {"WAV (16-bit stereo 44.1 kHz)", nullptr},
        {"MP3 (MPEG-1 CBR 44.1 kHz)", "mpeg1_cbr_44100_1000hz.mp3"},
        {"OGG (Vorbis 16 kHz, 22 s)", "vorbis_16000_620hz_22s.ogg"},
        {"AIFF (32 kHz)", "aiff_32000_523hz.aiff"},
        {"M4A (AAC 44.1 kHz stereo)", "aac_44100_698hz.m4a"},
        {"FLAC (48 kHz stereo)", "flac_48000_659hz.flac"},
    };
    std::printf("  loudness measurement with decoding (seconds of audio measured per second):\n");
    for (const Measured& m : files) {
        std::wstring path = folder + L"measured";
        write_file(path, m.fixture ? fixture_bytes(m.fixture) : tone_wav(WavSpec{}, 20.0, 440));
        std::printf("    %-30s %8.0f\n", m.what, measuring_speed(path));
        delete_file(path);
    }
}

struct Effect {
    const char* what;
    std::wstring path;
    std::vector<double> ms;
};

}  // namespace

int main() {
    std::wstring folder = bench_folder(L"formats-latency-bench");
    std::vector<Effect> effects = {
        {"WAV (16-bit stereo 44.1 kHz)", folder + L"tone.wav", {}},
        {"M4A (AAC 44.1 kHz stereo)", folder + L"tone.m4a", {}},
        {"FLAC (48 kHz stereo)", folder + L"tone.flac", {}},
        {"OGG (Vorbis 44.1 kHz stereo)", folder + L"tone.ogg", {}},
    };
    const char* fixtures[] = {nullptr, "aac_44100_698hz.m4a", "flac_48000_659hz.flac", "vorbis_44100_784hz.ogg"};
    // Every file holds half a second of a tone.
    write_file(effects[0].path, tone_wav(WavSpec{}, 0.5, 440));
    for (size_t i = 1; i < effects.size(); ++i) {
        auto bytes = fixture_bytes(fixtures[i]);
        if (bytes.empty()) {
            std::printf("formats_latency_bench: fixture %s not found under %s\n", fixtures[i], audio_fixtures_folder());
            return 1;
        }
        write_file(effects[i].path, bytes);
    }
    std::wstring first_m4a = folder + L"first.m4a";
    write_file(first_m4a, fixture_bytes(fixtures[1]));
    std::vector<std::wstring> board = {first_m4a}, unprepared;
    for (int i = 0; i < kOtherFiles; ++i) {
        board.push_back(folder + L"board" + std::to_wstring(i) + L".m4a");
        unprepared.push_back(folder + L"unprepared" + std::to_wstring(i) + L".m4a");
        write_file(board.back(), fixture_bytes(fixtures[1]));
        write_file(unprepared.back(), fixture_bytes(fixtures[1]));
    }

    double start = now_ms();
    engine();
    double constructed = now_ms() - start;
    // The board holds the first M4A played and others; `unprepared` are files it does not hold.
    prepare_files(board);
    Sleep(kStartMs);
    double device_open = timed_play(effects[0].path);
    double first_m4a_ms = timed_play(first_m4a);
    for (int run = 0; run < kRuns; ++run)
        for (Effect& e : effects) e.ms.push_back(timed_play(e.path));
    // As a host's clicks come: each between other effects.
    std::vector<double> board_ms, unprepared_ms;
    for (size_t i = 1; i < board.size(); ++i) {
        board_ms.push_back(timed_play(board[i]));
        timed_play(effects[0].path);
    }
    for (const std::wstring& path : unprepared) {
        unprepared_ms.push_back(timed_play(path));
        timed_play(effects[0].path);
    }

    double wav = spread_of(effects[0].ms).median;
    std::printf("formats latency: from the play_file call to the first decoded buffer handed to the device\n");
    std::printf("  engine construction (the codec framework starts in the background)  %7.2f ms\n", constructed);
    std::printf("  first play of the process (a WAV: the device opens)                 %7.2f ms\n", device_open);
    std::printf("  first M4A play of the process (a board effect, prepared at start), %lu ms after the engine was made  %7.2f ms   %5.2fx the WAV\n",
                static_cast<unsigned long>(kStartMs), first_m4a_ms, first_m4a_ms / wav);
    for (const Effect& e : effects) {
        Spread s = spread_of(e.ms);
        std::printf("  %-30s played before: median %6.2f ms  p90 %6.2f ms  worst %6.2f ms   %5.2fx the WAV (%d runs)\n",
                    e.what, s.median, s.p90, s.high, s.median / wav, kRuns);
    }
    for (const auto& [what, ms] : {std::pair{"M4A on the board, first play", &board_ms}, std::pair{"M4A not on the board, first play", &unprepared_ms}}) {
        Spread s = spread_of(*ms);
        std::printf("  %-34s median %6.2f ms  p90 %6.2f ms  worst %6.2f ms   %5.2fx the WAV (%d files)\n", what,
                    s.median, s.p90, s.high, s.median / wav, kOtherFiles);
    }
    std::printf("  loudness measurement (BS.1770-4, 44.1 kHz stereo): %.0f seconds of audio per second\n", loudness_speed());
    print_measuring_speeds(folder);
    engine().stop();
    for (const Effect& e : effects) delete_file(e.path);
    for (const std::wstring& path : board) delete_file(path);
    for (const std::wstring& path : unprepared) delete_file(path);
    RemoveDirectoryW(folder.c_str());
    return 0;  // the engine is never destroyed: its teardown would end the process before this
}
