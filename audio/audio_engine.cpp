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
    // The slider is the main output's; an effect's own gain (levelling, its gain) is heard on the
    // monitor too.
    const float volume = static_cast<float>(volume_level_) / kLevelsPerUnit;
    for (const std::vector<Voice>* voices : {&voices_, &fading_})
        for (const Voice& v : *voices) {
            lib().channel_set_attribute(v.stream, BASS_ATTRIB_VOL, volume);
            lib().channel_set_attribute(v.stream, BASS_ATTRIB_LEVEL, v.gain);
        }
}

void AudioEngine::set_monitor(int device) {
    // Another choice closes the monitor there was, whatever comes next: the main device chosen as
    // the monitor means none (open_monitor_if_missing opens nothing on it).
    if (device != monitor_device_) lib().monitor_free();
    monitor_device_ = device;
    open_monitor_if_missing();
}

void AudioEngine::set_monitor_volume(int level) { lib().set_config(BASS_CONFIG_MONITOR_VOLUME, static_cast<DWORD>(std::clamp(level, 0, 100))); }

void AudioEngine::set_fade_out_ms(int ms) { fade_out_ms_ = std::max(ms, 0); }

void AudioEngine::set_overlap(bool overlap) { overlap_ = overlap; }

int AudioEngine::pause() {
    for (const Voice& v : voices_)
        if (v.stream != stream_ && lib().channel_pause(v.stream)) report(v.stream, StreamReport::ended);
    int result = lib().channel_pause(stream_);
    if (result) report(stream_, StreamReport::ended);
    return result;
}

int AudioEngine::stop() {
    loaded_.wait();
    if (!live_show()) {
        int result = lib().channel_stop(stream_);
        report(stream_, StreamReport::ended);
        return result;
    }
    unsigned long long now = GetTickCount64();
    bool fade = fade_out_ms_ > 0 && now >= fade_ends_at_;
    fade_ends_at_ = fade ? now + static_cast<unsigned long long>(fade_out_ms_) : 0;
    int result = 0;
    for (Voice& v : voices_) {
        if (sounding(v.stream)) v.halted_by_stop = true;
        int r = fade ? lib().channel_fade_out(v.stream, static_cast<DWORD>(fade_out_ms_)) : lib().channel_stop(v.stream);
        // A fade reports its end itself.
        if (!fade) report(v.stream, StreamReport::ended);
        if (v.stream == stream_) result = r;
    }
    // A stop during a fade silences what was cut off by a newer effect as well.
    if (!fade)
        for (const Voice& v : fading_)
            if (lib().channel_stop(v.stream)) report(v.stream, StreamReport::ended);
    return voices_.empty() ? lib().channel_stop(stream_) : result;
}

int AudioEngine::resume() {
    fade_ends_at_ = 0;
    for (Voice& v : voices_) {
        if (v.stream != stream_ && v.halted_by_stop && lib().channel_play(v.stream, FALSE)) report(v.stream, StreamReport::started);
        v.halted_by_stop = false;
    }
    int result = lib().channel_play(stream_, FALSE);
    if (result) report(stream_, StreamReport::started);
    return result;
}

void AudioEngine::stop_stream(uint32_t stream, int fade_ms) {
    loaded_.wait();
    if (fade_ms < 0) fade_ms = fade_out_ms_;
    // A fade reports its end itself.
    if (fade_ms > 0 && sounding(stream)) {
        lib().channel_fade_out(stream, static_cast<DWORD>(fade_ms));
        return;
    }
    lib().channel_stop(stream);
    report(stream, StreamReport::ended);
}

void AudioEngine::stop_all() {
    loaded_.wait();
    for (const Voice& v : voices_) lib().stream_free(v.stream);
    for (const Voice& v : fading_) lib().stream_free(v.stream);
    // The newest stream outside the voices (after a failed play, say).
    if (find_voice(stream_) == nullptr) lib().channel_stop(stream_);
    forget_voices();
    report(stream_, StreamReport::ended);
    fade_ends_at_ = 0;
}

void AudioEngine::fade_all(int ms) {
    loaded_.wait();
    if (ms <= 0) return stop_all();
    fade_ends_at_ = GetTickCount64() + static_cast<unsigned long long>(ms);
    for (Voice& v : voices_)
        if (sounding(v.stream)) lib().channel_fade_out(v.stream, static_cast<DWORD>(ms));
    // The library only ever hastens a fade under way.
    for (const Voice& v : fading_) lib().channel_fade_out(v.stream, static_cast<DWORD>(ms));
}

const AudioEngine::Voice* AudioEngine::find_voice(uint32_t stream) const {
    for (const Voice& v : voices_)
        if (v.stream == stream) return &v;
    for (const Voice& v : fading_)
        if (v.stream == stream) return &v;
    return nullptr;
}

bool AudioEngine::stream_sounding(uint32_t stream) const {
    loaded_.wait();
    return stream != 0 && sounding(stream);
}

double AudioEngine::position_seconds(uint32_t stream) const { return to_seconds(stream, lib().channel_get_position(stream, BASS_POS_BYTE)); }

double AudioEngine::length_seconds(uint32_t stream) const { return to_seconds(stream, lib().channel_get_length(stream, BASS_POS_BYTE)); }

bool AudioEngine::stream_loops(uint32_t stream) const {
    const Voice* v = find_voice(stream);
    return v ? v->loops : stream == stream_ && stream_loops_;
}

void CALLBACK AudioEngine::on_stream_stopped(DWORD, DWORD stream, DWORD, void* engine) {
    static_cast<const AudioEngine*>(engine)->report(stream, StreamReport::ended);
}

void AudioEngine::report_to(HWND window, UINT message) {
    report_window_ = window;
    report_message_ = message;
}

void AudioEngine::report(uint32_t stream, StreamReport what) const {
    if (report_window_ && stream != 0) PostMessageW(report_window_, report_message_, stream, static_cast<LPARAM>(what));
}

void AudioEngine::forget_voices() {
    for (const Voice& v : voices_) report(v.stream, StreamReport::ended);
    for (const Voice& v : fading_) report(v.stream, StreamReport::ended);
    voices_.clear();
    fading_.clear();
}

void AudioEngine::close_streams() {
    // A free with the device kept leaves the streams to be closed later, off the caller's way; a free
    // of the freed library with the device not kept closes them, and returns once every file is
    // closed. The device is kept again for the next play.
    lib().free();
    lib().set_config(BASS_CONFIG_KEEP_DEVICE, 0);
    lib().free();
    lib().set_config(BASS_CONFIG_KEEP_DEVICE, 1);
    forget_voices();
    report(stream_, StreamReport::ended);
    fade_ends_at_ = 0;
    stream_ = 0;
    stream_loops_ = false;
}

void AudioEngine::restart_library(int device) {
    lib().free();
    forget_voices();
    report(stream_, StreamReport::ended);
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

void AudioEngine::make_room(const std::vector<uint32_t>& spared) {
    std::erase_if(fading_, [this](const Voice& v) { return !sounding(v.stream) && lib().stream_free(v.stream); });
    std::erase_if(voices_, [this](const Voice& v) {
        if (sounding(v.stream)) return false;
        lib().stream_free(v.stream);
        return true;
    });
    if (overlap_) return;
    std::erase_if(voices_, [&](const Voice& v) {
        if (std::find(spared.begin(), spared.end(), v.stream) != spared.end()) return false;
        if (fade_out_ms_ > 0) {
            lib().channel_fade_out(v.stream, static_cast<DWORD>(fade_out_ms_));
            fading_.push_back(v);
        } else {
            lib().stream_free(v.stream);
            report(v.stream, StreamReport::ended);
        }
        return true;
    });
}

void AudioEngine::prepare_library(int device, const PlayOptions& options) {
    // One effect at a time, as always: the library starts afresh for each. What a play spares keeps
    // the library while it plays on that device.
    const bool alone = !live_show() && options.spared.empty();
    if (alone || !library_plays_on(device)) restart_library(device);
    else if (!options.monitor_only) make_room(options.spared);
    if (live_show()) open_monitor_if_missing();
}

int AudioEngine::start_stream(uint32_t stream, const PlayOptions& options) {
    last_played_ = stream;
    if (!options.monitor_only) {
        stream_ = stream;
        stream_loops_ = options.loop;
    }
    if (!stream) return lib().channel_play(0, FALSE);
    voices_.push_back(Voice{stream, false, options.gain, options.loop});
    lib().channel_set_sync(stream, BASS_SYNC_STOP, 0, &AudioEngine::on_stream_stopped, this);
    if (options.monitor_only) lib().channel_set_attribute(stream, BASS_ATTRIB_MAIN, 0.0f);
    // Before it plays: the device's first queue would otherwise go out at full volume.
    apply_volume();
    int result = lib().channel_play(stream, FALSE);
    if (result) report(stream, StreamReport::started);
    return result;
}

int AudioEngine::play_file(const std::wstring& path, int device, bool loop, float gain) {
    PlayOptions options;
    options.loop = loop;
    options.gain = gain;
    return play_file(path, device, options);
}

int AudioEngine::play_file(const std::wstring& path, int device, const PlayOptions& options) {
    // A cue needs a monitor to be heard on: without one nothing plays and nothing is cut.
    if (options.monitor_only && (monitor_device_ == 0 || !live_show())) {
        last_played_ = 0;
        return 0;
    }
    prepare_library(device, options);
    // Length 0 plays to the end of the file: the library learns the size without reading the file.
    const DWORD flags = BASS_UNICODE | (options.loop ? BASS_SAMPLE_LOOP : 0);
    return start_stream(lib().stream_create_file(FALSE, path.c_str(), 0, 0, flags), options);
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
