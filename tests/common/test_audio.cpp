#include "tests/common/test_audio.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "audio/bass_loader.h"
#include "audio/prepared_files.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/file_io.h"
#include "core/platform/paths.h"

namespace {

// bass.dll is written only when missing: a copy from an earlier build would be used instead of
// the one this program carries, so it goes first.
void remove_stale_library() {
    std::wstring path = application_data_folder() + L"bass.dll";
    if (directory_exists(path)) RemoveDirectoryW(path.c_str());
    auto carried = carried_file(IDR_BASS_DLL);
    auto deployed = read_file(path);
    if (deployed && !std::equal(deployed->begin(), deployed->end(), carried.begin(), carried.end())) delete_file(path);
}

// The program frees its streams before it ends (the engine's teardown); a test program keeps its
// engine, so it frees them at exit instead. Under Wine a stream that the codec framework decodes
// runs GStreamer threads that must stop before the process goes, or its exit crashes: nothing is
// kept, so that the free returns once every stream is closed.
void free_streams_at_exit() {
    stop_preparing_files();
    bass().set_config(BASS_CONFIG_KEEP_DEVICE, 0);
    bass().free();
}

}  // namespace

const AlsaCapture& capture() {
    static AlsaCapture c;
    return c;
}

const AlsaCapture& monitor_capture() {
    static AlsaCapture c(AlsaCapture::kMonitorDeviceFile);
    return c;
}

int monitor_device() {
    for (int n = 1; n <= engine().device_count(); ++n)
        if (engine().device_name(n).find("monitor") != std::string::npos) return n;
    return 0;
}

bool wait_for_kept_heads(int timeout_ms) {
    constexpr int kStepMs = 20;
    for (int waited = 0; engine().heads_info().pending > 0; waited += kStepMs) {
        if (waited >= timeout_ms) return false;
        Sleep(kStepMs);
    }
    return true;
}

bool save_over(const std::wstring& path, std::span<const uint8_t> bytes) {
    // Wine replaces no file that is open: the program's background work (heads, levels, files
    // prepared) reads one for a moment now and then.
    constexpr int kAttempts = 100, kPauseMs = 20;
    const std::wstring saving = path + L".saving";
    if (!write_file(saving, bytes)) return false;
    for (int i = 0; i < kAttempts; ++i) {
        if (MoveFileExW(saving.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
        Sleep(kPauseMs);
    }
    return false;
}

AudioEngine& engine() {
    static AudioEngine* e = [] {
        capture().restart();
        monitor_capture().restart();
        remove_stale_library();
        auto* made = new AudioEngine();
        std::atexit(free_streams_at_exit);
        return made;
    }();
    return *e;
}
