#include "audio/audio_engine.h"

#include <cmath>

#include "audio/bass_loader.h"
#include "audio/end_own_process.h"
#include "core/platform/paths.h"
#include "core/text/utf16.h"

namespace {

constexpr DWORD kOutputRate = 44100;
constexpr int kHighestDevice = 128;

// Bytes from the library to progress units; the library's -1 for an error comes out as 0.
int to_units(QWORD bytes) {
    double value = static_cast<double>(static_cast<int64_t>(bytes)) / 10000.0;
    return static_cast<int>(std::trunc(value));
}

}  // namespace

AudioEngine::AudioEngine() {
    std::wstring folder = application_data_folder();
    if (!deploy_bass(folder)) end_own_process(failed_start_exit_code);
    set_bass_folder(folder);
    for (int i = 1; i <= kHighestDevice; ++i) {
        BASS_DEVICEINFO info{};
        if (!bass().get_device_info(static_cast<DWORD>(i), &info)) continue;
        device_info_.name = info.name ? info.name : "";
        device_info_.driver = info.driver ? info.driver : "";
        device_info_.flags = info.flags;
        device_names_.push_back(device_info_.name);
    }
}

AudioEngine::~AudioEngine() { teardown(); }

void AudioEngine::teardown() {
    bass().free();
    end_own_process(exit_code_);
}

int AudioEngine::device_count() const { return static_cast<int>(device_names_.size()); }

std::string AudioEngine::device_name(int n) const {
    if (n < 1 || n > device_count()) return {};
    return device_names_[static_cast<size_t>(n) - 1];
}

void AudioEngine::set_volume(int level) {
    volume_level_ = level;
    apply_volume();
}

void AudioEngine::apply_volume() {
    bass().channel_set_attribute(stream_, BASS_ATTRIB_VOL, static_cast<float>(volume_level_) / 100.0f);
}

int AudioEngine::pause() { return bass().channel_pause(stream_); }
int AudioEngine::stop() { return bass().channel_stop(stream_); }
int AudioEngine::resume() { return bass().channel_play(stream_, FALSE); }

void AudioEngine::restart_library(int device) {
    bass().free();
    bass().init(device, kOutputRate, 0, nullptr, nullptr);
}

int AudioEngine::start_stream(uint32_t stream) {
    stream_ = stream;
    // Before it plays: the device's first queue would otherwise go out at full volume.
    apply_volume();
    return bass().channel_play(stream_, FALSE);
}

int AudioEngine::play_file(const std::wstring& path, int device) {
    restart_library(device);
    // Length 0 plays to the end of the file: the library learns the size without reading the file.
    return start_stream(bass().stream_create_file(FALSE, path.c_str(), 0, 0, BASS_UNICODE));
}

int AudioEngine::play_memory(std::span<const uint8_t> bytes, int device) {
    restart_library(device);
    return start_stream(bass().stream_create_file(TRUE, bytes.data(), 0, bytes.size(), 0));
}

int AudioEngine::play_url(const std::string& url, int device) {
    restart_library(device);
    std::wstring wide = to_utf16(url);
    return start_stream(bass().stream_create_url(reinterpret_cast<const char*>(wide.c_str()), 0, BASS_UNICODE, nullptr, nullptr));
}

void AudioEngine::set_position(int units) {
    bass().channel_set_position(stream_, static_cast<QWORD>(static_cast<int64_t>(units) * 10000), BASS_POS_BYTE);
}

int AudioEngine::position() const { return to_units(bass().channel_get_position(stream_, BASS_POS_BYTE)); }

int AudioEngine::length() const { return to_units(bass().channel_get_length(stream_, BASS_POS_BYTE)); }

std::string AudioEngine::tags() const {
    const char* tag = bass().channel_get_tags(stream_, BASS_TAG_ID3);
    if (!tag) return {};
    return to_utf8(from_code_page(tag, CP_ACP));
}

int AudioEngine::is_active() const { return static_cast<int>(bass().channel_is_active(stream_)); }
