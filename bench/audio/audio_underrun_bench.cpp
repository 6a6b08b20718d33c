// Underruns on a loaded machine: a continuous tone played through the library while two other
// processes keep both processors busy, for each device queue length in turn (shortest first, until
// one has none). The capture is searched for gaps (runs of silence) and clicks (a step between two
// samples that the tone cannot make), and the library's own count of underruns is printed.
//   audio_underrun_bench.exe [SECONDS (60)] [QUEUE_MS ...]   QUEUE_MS 0: one period of the device
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <numbers>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/bass_loader.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/file_io.h"
#include "core/platform/paths.h"
#include "core/platform/unique_handle.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/alsa_capture.h"

namespace {

constexpr double kToneHz = 441, kAmplitude = 0.5;
// A tone's largest step from one sample to the next, with room for rounding.
const double kLargestStep = 1.5 * kAmplitude * 2 * std::numbers::pi * kToneHz / kCaptureRate;
// Silence inside the tone: the tone itself is never 0 for more than a sample or two in a row.
constexpr size_t kGapSamples = 4;
constexpr wchar_t kSpin[] = L"--spin";

// A process that keeps one processor busy for `ms`, unless ended first.
UniqueKernelHandle start_spinner(DWORD ms) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + kSpin + L" " + std::to_wstring(ms);
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return {};
    CloseHandle(pi.hThread);
    return UniqueKernelHandle(pi.hProcess);
}

int spin(DWORD ms) {
    DWORD until = GetTickCount() + ms;
    volatile uint64_t spins = 0;
    while (static_cast<LONG>(until - GetTickCount()) > 0)
        for (int i = 0; i < 1000000; ++i) spins = spins + 1;
    return 0;
}

struct Heard {
    size_t gaps = 0, longest_gap = 0, total_gap = 0, clicks = 0, sound = 0;
};

Heard judge(const std::vector<int16_t>& interleaved) {
    std::vector<float> left = capture_channel(interleaved, 0);
    Heard h;
    size_t start = first_sound(left), end = end_of_sound(left), run = 0;
    for (size_t i = start; i < end; ++i) {
        if (left[i] == 0.0f) {
            ++run;
        } else {
            if (run >= kGapSamples) {
                ++h.gaps;
                h.total_gap += run;
                h.longest_gap = std::max(h.longest_gap, run);
            } else {
                h.sound += run;
            }
            run = 0;
            ++h.sound;
        }
        if (i + 1 < end && std::fabs(left[i + 1] - left[i]) > kLargestStep) ++h.clicks;
    }
    return h;
}

double ms_of(size_t frames) { return frames * 1000.0 / kCaptureRate; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], kSpin) == 0) return spin(static_cast<DWORD>(_wtoi(argv[2])));
    int seconds = argc > 1 ? _wtoi(argv[1]) : 60;
    std::vector<DWORD> queues;
    for (int i = 2; i < argc; ++i) queues.push_back(static_cast<DWORD>(_wtoi(argv[i])));
    if (queues.empty()) queues = {0, 15, 20, 30};

    AlsaCapture capture;
    if (!capture.available()) {
        std::printf("audio_underrun_bench: no capture file ($SOUNDBOARD_ALSA_FILE)\n");
        return 1;
    }
    capture.restart();
    // Measure the library this program carries, not a copy an earlier build left.
    std::wstring deployed = application_data_folder() + L"bass.dll";
    auto carried = carried_file(IDR_BASS_DLL);
    auto old = read_file(deployed);
    if (old && !std::equal(old->begin(), old->end(), carried.begin(), carried.end())) delete_file(deployed);
    auto* engine = new AudioEngine();
    const BassFunctions& b = bass();

    const size_t frames = static_cast<size_t>(seconds) * kCaptureRate;
    auto tone = tone_wav({WavSample::s16, 2, 44100}, seconds, kToneHz, kAmplitude);
    std::printf("underruns under load: a %d s tone at %.0f Hz while two processes keep both processors busy\n", seconds, kToneHz);
    for (DWORD queue : queues) {
        b.set_config(BASS_CONFIG_QUEUE_MS, queue);
        b.free();
        b.init(1, 44100, 0, nullptr, nullptr);
        BASS_INFO before{}, after{};
        b.get_info(&before);
        HSTREAM s = b.stream_create_file(TRUE, tone.data(), 0, tone.size(), 0);
        DWORD spin_ms = static_cast<DWORD>(seconds) * 1000 + 30000;  // ended below; bounded all the same
        UniqueKernelHandle load[2] = {start_spinner(spin_ms), start_spinner(spin_ms)};
        Sleep(200);
        uint64_t mark = capture.mark();
        b.channel_play(s, FALSE);
        auto heard = capture.read(mark, frames + capture_frames(2000), seconds * 1000 + 30000);
        for (auto& p : load)
            if (p) TerminateProcess(p.get(), 0), WaitForSingleObject(p.get(), INFINITE);
        b.get_info(&after);
        Heard h = judge(heard);
        std::printf("  queue %3lu ms: library underruns %lu; gaps %zu (longest %.1f ms, all %.1f ms); clicks %zu; sound %.3f s of %d s\n",
                    static_cast<unsigned long>(before.queue_ms), static_cast<unsigned long>(after.underruns - before.underruns), h.gaps,
                    ms_of(h.longest_gap), ms_of(h.total_gap), h.clicks, h.sound / static_cast<double>(kCaptureRate), seconds);
        std::fflush(stdout);
        if (after.underruns == before.underruns && h.gaps == 0 && h.clicks == 0) {
            std::printf("  smallest queue without underruns: %lu ms\n", static_cast<unsigned long>(before.queue_ms));
            break;
        }
    }
    b.set_config(BASS_CONFIG_QUEUE_MS, 0);
    b.free();
    delete engine;  // ends the process
    return 0;
}
