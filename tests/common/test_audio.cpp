#include "tests/common/test_audio.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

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
