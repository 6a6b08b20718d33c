// Live-show play against the plain play, in one run: how long a play takes from the play_file call
// until its first decoded buffer is on the device (BASS_ChannelPlay returns once it is) with nothing
// else on, with a monitor device set, and with overlap on, over a playing effect and from silence; then
// ten effects started within one second in overlap, judged by the library's count of underruns and
// by the capture (clipped samples: at full scale; wrapped ones: a jump no mix of tones can make).
// Needs the harness's second device ("Out: monitor"). Prints the figures; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/bass_loader.h"
#include "bench/common/bench_clock.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/file_io.h"
#include "core/platform/paths.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/alsa_capture.h"

namespace {

constexpr int kRounds = 40;
constexpr DWORD kBetweenPlaysMs = 60;
constexpr DWORD kSettleMs = 250;
constexpr int kBurstEffects = 10;
constexpr DWORD kBurstSpacingMs = 100;  // ten within one second
constexpr double kBurstAmplitude = 0.5;
// Full scale, as the 16-bit samples hold it.
constexpr int kFullScale = 32767;
// Ten tones of at most kBurstAmplitude and 1.2 kHz move a sample by far less than this.
constexpr int kWrapStep = 30000;

void print(const char* what, const std::vector<double>& ms) {
    Spread f = spread_of(ms);
    std::printf("  %-44s median %6.2f ms   p90 %6.2f ms   worst %6.2f ms   (%zu runs)\n", what, f.median, f.p90, f.high, ms.size());
}

std::wstring temp_folder() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    std::wstring folder = std::wstring(base) + L"audio-live-bench-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

int monitor_device(const AudioEngine& engine) {
    for (int n = 1; n <= engine.device_count(); ++n)
        if (engine.device_name(n).find("monitor") != std::string::npos) return n;
    return 0;
}

double timed_play(AudioEngine& engine, const std::wstring& path) {
    double start = now_ms();
    engine.play_file(path, 1);
    return now_ms() - start;
}

DWORD underruns() {
    BASS_INFO info{};
    bass().get_info(&info);
    return info.underruns;
}

struct Judged {
    size_t clipped = 0, wrapped = 0;
    double seconds_of_sound = 0;
};

Judged judge(const std::vector<int16_t>& interleaved) {
    Judged j;
    for (size_t i = 0; i < interleaved.size(); ++i) {
        if (std::abs(interleaved[i]) >= kFullScale) ++j.clipped;
        if (i >= 2 && std::abs(interleaved[i] - interleaved[i - 2]) > kWrapStep) ++j.wrapped;
    }
    j.seconds_of_sound = sounding_seconds(capture_channel(interleaved, 0));
    return j;
}

}  // namespace

int main() {
    std::wstring folder = temp_folder();
    const WavSpec spec{WavSample::s16, 2, 44100};
    std::wstring effect = folder + L"effect.wav";
    write_file(effect, tone_wav(spec, 1.0, 500, 0.5));
    std::vector<std::wstring> burst;
    for (int i = 0; i < kBurstEffects; ++i) {
        burst.push_back(folder + L"burst" + std::to_wstring(i) + L".wav");
        write_file(burst.back(), tone_wav(spec, 2.0, 300 + 90 * i, kBurstAmplitude));
    }

    // bass.dll is written only when missing: measure the library this program carries.
    std::wstring deployed = application_data_folder() + L"bass.dll";
    auto carried = carried_file(IDR_BASS_DLL);
    auto old = read_file(deployed);
    if (old && !std::equal(old->begin(), old->end(), carried.begin(), carried.end())) delete_file(deployed);

    AlsaCapture capture;
    auto* engine = new AudioEngine();
    int monitor = monitor_device(*engine);

    // Mode by mode, each set once as the program sets it at start: plays over a playing effect
    // (the devices running) and plays from silence (the devices started by the play).
    struct Mode {
        const char* name;
        int monitor;
        bool overlap;
        std::vector<double> over_playing, from_silence;
    };
    Mode modes[] = {{"plain play (one device, a new effect cuts)", 0, false, {}, {}},
                    {"with a monitor device set", monitor, false, {}, {}},
                    {"with overlap on", 0, true, {}, {}}};
    for (Mode& m : modes) {
        engine->set_monitor(m.monitor);
        engine->set_overlap(m.overlap);
        engine->play_file(effect, 1);
        Sleep(kSettleMs);
        for (int i = 0; i < kRounds; ++i) {
            m.over_playing.push_back(timed_play(*engine, effect));
            Sleep(kBetweenPlaysMs);
        }
        for (int i = 0; i < kRounds; ++i) {
            engine->stop();
            Sleep(kSettleMs);  // the devices drained and stopped
            m.from_silence.push_back(timed_play(*engine, effect));
        }
        engine->stop();
        engine->set_monitor(0);
        engine->set_overlap(false);
    }
    Sleep(kSettleMs);

    engine->set_overlap(true);
    DWORD underruns_before = underruns();
    uint64_t mark = capture.mark();
    double burst_start = now_ms();
    for (const auto& path : burst) {
        engine->play_file(path, 1);
        Sleep(kBurstSpacingMs);
    }
    double burst_ms = now_ms() - burst_start - kBurstSpacingMs;
    Judged heard = judge(capture.read(mark, capture_frames(static_cast<int>(kBurstSpacingMs) * kBurstEffects + 2500)));
    DWORD burst_underruns = underruns() - underruns_before;
    engine->stop();

    std::printf("live-show play: from the play_file call to the first decoded buffer on the device (1 s WAV)\n");
    std::printf("  monitor device: %s\n", monitor ? engine->device_name(monitor).c_str() : "none listed (figures with a monitor are the plain path)");
    for (auto [over, what] : {std::pair{true, "over a playing effect"}, std::pair{false, "from silence"}}) {
        std::printf(" %s\n", what);
        double plain_median = spread_of(over ? modes[0].over_playing : modes[0].from_silence).median;
        for (const Mode& m : modes) {
            const auto& figures = over ? m.over_playing : m.from_silence;
            print(m.name, figures);
            std::printf("    ratio to plain (median) %.2f   (at most 1.20 wanted)\n", spread_of(figures).median / plain_median);
        }
    }
    std::printf("ten effects started within %.0f ms in overlap (2 s tones of amplitude %.1f each)\n", burst_ms, kBurstAmplitude);
    std::printf("  underruns %lu   clipped samples %zu   wrapped samples %zu   sound heard %.2f s\n", static_cast<unsigned long>(burst_underruns),
                heard.clipped, heard.wrapped, heard.seconds_of_sound);

    delete_file(effect);
    for (const auto& path : burst) delete_file(path);
    RemoveDirectoryW(folder.c_str());
    delete engine;  // ends the process
    return 0;
}
