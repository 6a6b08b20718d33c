#pragma once
// The program's one object for sound output, over our audio library (bass.dll): the device list,
// the one stream that plays, volume, stop, continue, and the length and position the progress
// bar shows.
//
// Only one stream exists at a time: every play frees the library and initialises it again on the
// requested device, so a new effect cuts off the one before it. Destroying the engine ends the
// process (see teardown), so a program keeps its one engine for its whole run.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The library's description of a device, as the device list is built from it.
struct DeviceInfo {
    std::string name;    // UTF-8
    std::string driver;  // UTF-8
    uint32_t flags = 0;
};

class AudioEngine {
public:
    // Writes bass.dll into the application-data folder when it is not there (the process ends at
    // once when that fails), loads it from there, and lists the output devices 1 to 128, skipping
    // numbers the library does not know.
    AudioEngine();
    // Runs teardown: the process ends here.
    ~AudioEngine();
    // There is one engine per process: a copy's destructor would end the process too.
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Frees the library, then ends the process with the exit code set (0 unless set otherwise).
    [[noreturn]] void teardown();
    // The exit code teardown ends the process with: a start that fails after the engine exists sets
    // failed_start_exit_code.
    void set_exit_code(unsigned code) { exit_code_ = code; }

    int device_count() const;
    // Entry n (1-based) of the device list, UTF-8; empty when there is no such entry.
    std::string device_name(int n) const;

    // Level 1..100, applied to the current stream as level / 100, and to every later stream before
    // it starts to play.
    void set_volume(int level);
    // The library's results (nonzero for success).
    int pause();
    int stop();
    int resume();  // continues where the stream stopped

    // Each play frees the library, initialises `device` (1 = first output device, -1 = the
    // system's default) at 44100 Hz, creates the stream and plays it. Returns the library's result
    // of playing; a file or URL that gives no stream leaves the stream handle 0 and plays nothing.
    int play_file(const std::wstring& path, int device);
    // `bytes` are played where they lie: they must outlive the stream (until the next play).
    int play_memory(std::span<const uint8_t> bytes, int device);
    int play_url(const std::string& url, int device);  // UTF-8 URL, http or https

    // In progress units (10000 bytes of decoded audio), truncated toward zero; errors give 0.
    void set_position(int units);
    int position() const;
    int length() const;

    // The stream's ID3v1 tag ("TAG" then title, artist ...) up to its first zero byte, converted from
    // the system's code page to UTF-8; empty when there is none.
    std::string tags() const;
    // The library's activity code: 0 stopped, 1 playing, 2 stalled, 3 paused.
    int is_active() const;

    // The stream handle (0 when none), for tests and diagnostics.
    uint32_t stream() const { return stream_; }

private:
    void restart_library(int device);
    void apply_volume();
    // Makes `stream` the current stream and plays it at the last volume set.
    int start_stream(uint32_t stream);

    static constexpr int kFullVolume = 100;

    DeviceInfo device_info_;
    std::vector<std::string> device_names_;
    uint32_t stream_ = 0;
    unsigned exit_code_ = 0;
    int volume_level_ = kFullVolume;  // the library's own level for a new stream
};
