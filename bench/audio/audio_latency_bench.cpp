// How long a play takes, from the play_file call until the first decoded buffer is on the device
// (BASS_ChannelPlay returns once it is), for a file played before and for a 5 MB MP3 never played
// before; and the same for the plain path (the device released by every free, the whole file read
// to learn its size), in the same run. Prints the figures; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/bass_loader.h"
#include "bench/common/bench_clock.h"
#include "bench/common/plain_play.h"
#include "bench/common/bench_folder.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/file_io.h"
#include "core/platform/paths.h"
#include "tests/audio/fixture_files.h"

namespace {

void print(const char* what, const std::vector<double>& ms) {
    Spread f = spread_of(ms);
    std::printf("  %-58s median %6.2f ms   p90 %6.2f ms   worst %6.2f ms   (%zu runs)\n", what, f.median, f.p90, f.high, ms.size());
}

// A WAVE file of a 1 s tone, 16-bit stereo at 44100 Hz.
std::vector<uint8_t> tone_wav() {
    const uint32_t frames = 44100, bytes = frames * 4;
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0,
                              0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a'};
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(bytes >> (8 * i)));
    for (uint32_t f = 0; f < frames; ++f) {
        int16_t v = static_cast<int16_t>(8000 * ((f / 50) % 2 ? 1 : -1));
        for (int c = 0; c < 2; ++c) w.push_back(static_cast<uint8_t>(v)), w.push_back(static_cast<uint8_t>(v >> 8));
    }
    uint32_t riff = static_cast<uint32_t>(w.size() - 8);
    for (int i = 0; i < 4; ++i) w[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return w;
}

// About 5 MB of MP3: one second of constant-rate frames repeated; `extra` seconds more make each
// file different from the others.
std::vector<uint8_t> big_mp3(const std::vector<uint8_t>& second, int extra) {
    std::vector<uint8_t> out;
    size_t copies = 5 * 1024 * 1024 / second.size() + static_cast<size_t>(extra);
    out.reserve(copies * second.size());
    for (size_t i = 0; i < copies; ++i) out.insert(out.end(), second.begin(), second.end());
    return out;
}

}  // namespace

constexpr DWORD kCodecFrameworkSettleMs = 5000;

int main() {
    std::wstring folder = bench_folder(L"audio-latency-bench");
    auto second = fixture_bytes("bench_cbr_44100_500hz.mp3");
    auto small_mp3 = fixture_bytes("mpeg1_cbr_44100_1000hz.mp3");
    if (second.empty() || small_mp3.empty()) {
        std::printf("audio_latency_bench: fixtures not found under %s\n", audio_fixtures_folder());
        return 1;
    }
    std::wstring wav = folder + L"tone.wav", mp3 = folder + L"small.mp3", big = folder + L"big.mp3";
    write_file(wav, tone_wav());
    write_file(mp3, small_mp3);
    write_file(big, big_mp3(second, 0));
    const int fresh_files = 15;
    std::vector<std::wstring> fresh, fresh_plain;
    for (int i = 0; i < fresh_files; ++i) {
        fresh.push_back(folder + L"new" + std::to_wstring(i) + L".mp3");
        fresh_plain.push_back(folder + L"plain" + std::to_wstring(i) + L".mp3");
        write_file(fresh.back(), big_mp3(second, 1 + i));
        write_file(fresh_plain.back(), big_mp3(second, 1 + fresh_files + i));
    }

    // bass.dll is written only when missing: measure the library this program carries, not a copy
    // an earlier build left.
    std::wstring deployed = application_data_folder() + L"bass.dll";
    auto carried = carried_file(IDR_BASS_DLL);
    auto old = read_file(deployed);
    if (old && !std::equal(old->begin(), old->end(), carried.begin(), carried.end())) delete_file(deployed);

    double start = now_ms();
    auto* engine = new AudioEngine();
    double constructed = now_ms() - start;
    start = now_ms();
    engine->play_file(mp3, 1);
    double first_play = now_ms() - start;
    BASS_INFO info{};
    bass().get_info(&info);
    // The library starts the system's codec framework in the background a little after it starts;
    // a host's clicks come after the program's start, so they are measured after it too.
    Sleep(kCodecFrameworkSettleMs);

    const int runs = 40;
    std::vector<double> kept_wav, kept_big, kept_fresh, plain_big, plain_fresh;
    for (int i = 0; i < runs; ++i) {
        start = now_ms();
        engine->play_file(wav, 1);
        kept_wav.push_back(now_ms() - start);
        start = now_ms();
        engine->play_file(big, 1);
        kept_big.push_back(now_ms() - start);
    }
    for (const auto& path : fresh) {
        start = now_ms();
        engine->play_file(path, 1);
        kept_fresh.push_back(now_ms() - start);
    }
    bass().set_config(BASS_CONFIG_KEEP_DEVICE, 0);
    for (int i = 0; i < runs; ++i) plain_big.push_back(plain_play(big));
    for (const auto& path : fresh_plain) plain_fresh.push_back(plain_play(path));
    bass().set_config(BASS_CONFIG_KEEP_DEVICE, 1);

    std::printf("audio latency: from the play_file call to the first decoded buffer handed to the device\n");
    std::printf("  engine construction (deploy bass.dll, load it, list devices)    %6.2f ms\n", constructed);
    std::printf("  first play of the process (device open, codec search)          %6.2f ms\n", first_play);
    std::printf("  device queue kept ahead of what is heard                       %6lu ms (%lu Hz, %lu channels)\n", static_cast<unsigned long>(info.queue_ms), static_cast<unsigned long>(info.freq), static_cast<unsigned long>(info.chans));
    print("engine, WAV played before (1 s, 16-bit stereo)", kept_wav);
    print("engine, MP3 played before (5 MB, 128 kbit/s)", kept_big);
    print("engine, 5 MB MP3 never played before", kept_fresh);
    print("plain path, MP3 played before (5 MB)", plain_big);
    print("plain path, 5 MB MP3 never played before", plain_fresh);

    bass().free();
    for (const auto& path : fresh) delete_file(path);
    for (const auto& path : fresh_plain) delete_file(path);
    delete_file(wav), delete_file(mp3), delete_file(big);
    RemoveDirectoryW(folder.c_str());
    delete engine;  // ends the process
    return 0;
}
