#include "audio/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "audio/bass_loader.h"
#include "audio/end_own_process.h"
#include "audio/prepared_files.h"
#include "core/platform/paths.h"
#include "core/text/utf16.h"

namespace {

constexpr DWORD kOutputRate = 44100;
constexpr int kHighestDevice = 128;
constexpr float kLevelsPerUnit = 100.0f;  // a level 1..100 is the library's level times 100

bool sounding(uint32_t stream) {
    DWORD active = bass().channel_is_active(stream);
    return active == BASS_ACTIVE_PLAYING || active == BASS_ACTIVE_STALLED;
}

// Bytes from the library to progress units; the library's -1 for an error comes out as 0.
int to_units(QWORD bytes) {
    double value = static_cast<double>(static_cast<int64_t>(bytes)) / 10000.0;
    return static_cast<int>(std::trunc(value));
}

double to_seconds(uint32_t stream, QWORD bytes) {
    if (static_cast<int64_t>(bytes) < 0) return 0;
    return std::max(bass().channel_bytes_to_seconds(stream, bytes), 0.0);
}

}  // namespace

AudioEngine::AudioEngine() : loaded_(std::async(std::launch::async, [this] { load(); }).share()) {}

void AudioEngine::load() {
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
    // Released completely, every stream closed, before the process ends.
    stop_preparing_files();
    lib().set_config(BASS_CONFIG_KEEP_DEVICE, 0);
    lib().free();
    end_own_process(exit_code_);
}

const BassFunctions& AudioEngine::lib() const {
    loaded_.wait();
    return bass();
}

int AudioEngine::device_count() const {
    loaded_.wait();
    return static_cast<int>(device_names_.size());
}

std::string AudioEngine::device_name(int n) const {
    if (n < 1 || n > device_count()) return {};
    return device_names_[static_cast<size_t>(n) - 1];
}

int AudioEngine::find_device(const std::string& name) const {
    loaded_.wait();
    auto it = std::find(device_names_.begin(), device_names_.end(), name);
    return it == device_names_.end() ? 0 : static_cast<int>(it - device_names_.begin()) + 1;
}

void AudioEngine::set_volume(int level) {
    volume_level_ = level;
    apply_volume();
}

void AudioEngine::apply_volume() {
    float volume = static_cast<float>(volume_level_) / kLevelsPerUnit;
    for (const Voice& v : voices_) lib().channel_set_attribute(v.stream, BASS_ATTRIB_VOL, volume * v.gain);
    for (const Voice& v : fading_) lib().channel_set_attribute(v.stream, BASS_ATTRIB_VOL, volume * v.gain);
}

void AudioEngine::set_monitor(int device) {
    monitor_device_ = device;
    if (device == 0) lib().monitor_free();
    else open_monitor_if_missing();
}

void AudioEngine::set_monitor_volume(int level) { lib().set_config(BASS_CONFIG_MONITOR_VOLUME, static_cast<DWORD>(std::clamp(level, 0, 100))); }

void AudioEngine::set_fade_out_ms(int ms) { fade_out_ms_ = std::max(ms, 0); }

void AudioEngine::set_overlap(bool overlap) { overlap_ = overlap; }

int AudioEngine::pause() {
    for (const Voice& v : voices_)
        if (v.stream != stream_) lib().channel_pause(v.stream);
    return lib().channel_pause(stream_);
}

int AudioEngine::stop() {
    loaded_.wait();
    if (!live_show()) return lib().channel_stop(stream_);
    unsigned long long now = GetTickCount64();
    bool fade = fade_out_ms_ > 0 && now >= fade_ends_at_;
    fade_ends_at_ = fade ? now + static_cast<unsigned long long>(fade_out_ms_) : 0;
    int result = 0;
    for (Voice& v : voices_) {
        if (sounding(v.stream)) v.halted_by_stop = true;
        int r = fade ? lib().channel_fade_out(v.stream, static_cast<DWORD>(fade_out_ms_)) : lib().channel_stop(v.stream);
        if (v.stream == stream_) result = r;
    }
    // A stop during a fade silences what was cut off by a newer effect as well.
    if (!fade)
        for (const Voice& v : fading_) lib().channel_stop(v.stream);
    return voices_.empty() ? lib().channel_stop(stream_) : result;
}

int AudioEngine::resume() {
    fade_ends_at_ = 0;
    for (Voice& v : voices_) {
        if (v.stream != stream_ && v.halted_by_stop) lib().channel_play(v.stream, FALSE);
        v.halted_by_stop = false;
    }
    return lib().channel_play(stream_, FALSE);
}

void AudioEngine::close_streams() {
    // A free with the device kept leaves the streams to be closed later, off the caller's way; a free
    // of the freed library with the device not kept closes them, and returns once every file is
    // closed. The device is kept again for the next play.
    lib().free();
    lib().set_config(BASS_CONFIG_KEEP_DEVICE, 0);
    lib().free();
    lib().set_config(BASS_CONFIG_KEEP_DEVICE, 1);
    voices_.clear();
    fading_.clear();
    fade_ends_at_ = 0;
    stream_ = 0;
    stream_loops_ = false;
}

void AudioEngine::restart_library(int device) {
    lib().free();
    voices_.clear();
    fading_.clear();
    fade_ends_at_ = 0;
    lib().init(device, kOutputRate, 0, nullptr, nullptr);
}

bool AudioEngine::library_plays_on(int device) const {
    BASS_INFO info{};
    // Not initialised, or its device went away.
    if (!lib().get_info(&info)) return false;
    BASS_DEVICEINFO d{};
    // The default device, or a device that has gone, which the library plays on the default one
    // until it comes back.
    if (device == -1 || !lib().get_device_info(static_cast<DWORD>(device), &d)) return true;
    return (d.flags & BASS_DEVICE_INIT) != 0;
}

void AudioEngine::open_monitor_if_missing() {
    if (monitor_device_ == 0) return;
    BASS_DEVICEINFO d{};
    // Gone (it comes back into use when it returns), already the monitor, or the device played on.
    if (!lib().get_device_info(static_cast<DWORD>(monitor_device_), &d) || (d.flags & (BASS_DEVICE_MONITOR | BASS_DEVICE_INIT))) return;
    lib().monitor_init(monitor_device_);
}

void AudioEngine::make_room() {
    std::erase_if(fading_, [this](const Voice& v) { return !sounding(v.stream) && lib().stream_free(v.stream); });
    std::erase_if(voices_, [this](const Voice& v) {
        if (sounding(v.stream)) return false;
        lib().stream_free(v.stream);
        return true;
    });
    if (overlap_) return;
    for (const Voice& v : voices_) {
        if (fade_out_ms_ > 0) {
            lib().channel_fade_out(v.stream, static_cast<DWORD>(fade_out_ms_));
            fading_.push_back(v);
        } else {
            lib().stream_free(v.stream);
        }
    }
    voices_.clear();
}

void AudioEngine::prepare_library(int device) {
    if (!live_show()) return restart_library(device);
    if (!library_plays_on(device)) {
        restart_library(device);
    } else {
        make_room();
    }
    open_monitor_if_missing();
}

int AudioEngine::start_stream(uint32_t stream, float gain) {
    stream_ = stream;
    if (stream) voices_.push_back(Voice{stream, false, gain});
    // Before it plays: the device's first queue would otherwise go out at full volume.
    apply_volume();
    return lib().channel_play(stream_, FALSE);
}

int AudioEngine::play_file(const std::wstring& path, int device, bool loop, float gain) {
    prepare_library(device);
    stream_loops_ = loop;
    // Length 0 plays to the end of the file: the library learns the size without reading the file.
    return start_stream(lib().stream_create_file(FALSE, path.c_str(), 0, 0, BASS_UNICODE | (loop ? BASS_SAMPLE_LOOP : 0)), gain);
}

int AudioEngine::play_memory(std::span<const uint8_t> bytes, int device) {
    prepare_library(device);
    stream_loops_ = false;
    return start_stream(lib().stream_create_file(TRUE, bytes.data(), 0, bytes.size(), 0));
}

int AudioEngine::play_url(const std::string& url, int device) {
    prepare_library(device);
    stream_loops_ = false;
    std::wstring wide = to_utf16(url);
    return start_stream(lib().stream_create_url(reinterpret_cast<const char*>(wide.c_str()), 0, BASS_UNICODE, nullptr, nullptr));
}

void AudioEngine::keep_heads(const std::vector<std::wstring>& paths) {
    std::vector<const void*> files;
    files.reserve(paths.size());
    for (const std::wstring& path : paths) files.push_back(path.c_str());
    lib().keep_heads(files.data(), static_cast<DWORD>(files.size()), BASS_UNICODE);
}

HeadsInfo AudioEngine::heads_info() const {
    BASS_HEADSINFO info{};
    if (!lib().get_heads_info(&info)) return {};
    return HeadsInfo{info.heads, info.pending, info.bytes, info.most_bytes};
}

void AudioEngine::set_position(int units) {
    lib().channel_set_position(stream_, static_cast<QWORD>(static_cast<int64_t>(units) * 10000), BASS_POS_BYTE);
}

int AudioEngine::position() const { return to_units(lib().channel_get_position(stream_, BASS_POS_BYTE)); }

int AudioEngine::length() const { return to_units(lib().channel_get_length(stream_, BASS_POS_BYTE)); }

double AudioEngine::position_seconds() const { return to_seconds(stream_, lib().channel_get_position(stream_, BASS_POS_BYTE)); }

double AudioEngine::length_seconds() const { return to_seconds(stream_, lib().channel_get_length(stream_, BASS_POS_BYTE)); }

std::string AudioEngine::tags() const {
    const char* tag = lib().channel_get_tags(stream_, BASS_TAG_ID3);
    if (!tag) return {};
    return to_utf8(from_code_page(tag, CP_ACP));
}

int AudioEngine::is_active() const { return static_cast<int>(lib().channel_is_active(stream_)); }

bool AudioEngine::is_sounding() const {
    loaded_.wait();
    return sounding(stream_);
}
