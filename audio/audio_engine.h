#pragma once
// The program's one object for sound output, over our audio library (bass.dll): the device list,
// the one stream that plays, volume, stop, continue, and the length and position the progress
// bar shows.
//
// By default only one stream exists at a time: every play frees the library and initialises it again
// on the requested device, so a new effect cuts off the one before it. Live-show play is opt-in: a
// monitor device, fading out, effects that overlap. With any of them on, the library stays
// initialised across plays (it is initialised again only when the device changes or goes away), and
// the effects that sound are kept, faded or cut as the settings say. Destroying the engine ends the
// process (see teardown), so a program keeps its one engine for its whole run.
#include <windows.h>

#include <cstdint>
#include <future>
#include <span>
#include <string>
#include <vector>

// The decoded heads the library keeps of files about to be played (see keep_heads).
struct BassFunctions;

struct HeadsInfo {
    uint64_t heads = 0;    // files whose head is kept
    uint64_t pending = 0;  // files still to be decoded
    uint64_t bytes = 0;    // memory the heads hold
    uint64_t most_bytes = 0;
};

// What a play asks for beyond the file and the device.
struct PlayOptions {
    bool loop = false;          // plays again from its start at its end, without a gap, until stopped
    float gain = 1.0f;          // on top of the volume
    bool monitor_only = false;  // heard on the monitor alone (a cue); nothing plays without a monitor
    // Streams the new one leaves sounding whatever the cut-off rules say (its own earlier copies
    // played over, cues on the monitor).
    std::vector<uint32_t> spared;
};

// How a stream's report says it changed: posted with the stream in wParam and this in lParam.
enum class StreamReport : int { ended = 0, started = 1 };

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
    // numbers the library does not know. That runs on a thread of its own, beside the program's
    // start; every call below waits until it is done.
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
    // The number of the device named `name` (device numbers stay with their devices for the run);
    // 0 when no device has that name.
    int find_device(const std::string& name) const;

    // A second device (a number as for play_file; 0: none) on which every effect also plays, from
    // the same decoded audio, at the same time. Ignored while it is the device played on; dropped
    // while it is gone, and used again when it comes back.
    void set_monitor(int device);
    // Whether a monitor is chosen (it may be gone for now, or be the device played on).
    bool has_monitor() const { return monitor_device_ != 0; }
    // The monitor's own level, 1..100, independent of set_volume.
    void set_monitor_volume(int level);
    // stop, and an effect cut off by the next one, fade out over `ms` instead of stopping at once
    // (0); a stop during a fade stops at once.
    void set_fade_out_ms(int ms);
    // Effects sound together instead of cutting each other off; stop, resume and pause act on all
    // of them; volume applies to all; position, length, tags and activity are the newest one's.
    void set_overlap(bool overlap);
    // Whether effects sound together (set_overlap).
    bool overlaps() const { return overlap_; }

    // Level 1..100, applied to the current stream as level / 100, and to every later stream before
    // it starts to play.
    void set_volume(int level);
    // The library's results (nonzero for success).
    int pause();
    int stop();
    int resume();  // continues where the stream stopped
    // Ends every effect at once and frees the library with its streams, so that no effect file stays
    // open (the board's files are about to be replaced). The next play initialises the library again.
    void close_streams();

    // Each play frees the library, initialises `device` (1 = first output device, -1 = the
    // system's default) at 44100 Hz, creates the stream and plays it. Returns the library's result
    // of playing; a file or URL that gives no stream leaves the stream handle 0 and plays nothing.
    // With `loop` the effect plays again from its start at its end, without a gap, until stopped.
    // `gain` scales this stream on top of the volume (a level brought to a common loudness).
    int play_file(const std::wstring& path, int device, bool loop = false, float gain = 1.0f);
    // The same with every choice a play can make: a stream that sounds over what it spares, or on
    // the monitor alone, leaves those sounding (what it cuts is cut as without overlap), and keeps
    // the library as it is while it plays on `device`.
    int play_file(const std::wstring& path, int device, const PlayOptions& options);

    // From now on every stream that starts to sound (played, or continued) and every one that stops
    // (its end heard, a fade ended, stopped, paused, cut off, freed) is posted to `window` as
    // `message`, the stream in wParam and a StreamReport in lParam. A stream may be reported ended
    // more than once; reports come from the library's threads too.
    void report_to(HWND window, UINT message);

    // Stops one stream: faded out over `fade_ms` (-1: the fade setting), or at once for 0.
    void stop_stream(uint32_t stream, int fade_ms = -1);
    // Every stream stops at once, main output and monitor, looping ones too, and is freed: nothing
    // is left for "continue".
    void stop_all();
    // Every stream that sounds fades out over `ms` (0: stops at once); a stop during it cuts at once.
    void fade_all(int ms);
    // One stream's state, as the same calls without a stream give the newest one's.
    bool stream_sounding(uint32_t stream) const;
    double position_seconds(uint32_t stream) const;
    double length_seconds(uint32_t stream) const;
    bool stream_loops(uint32_t stream) const;
    // `bytes` are played where they lie: they must outlive the stream (until the next play).
    int play_memory(std::span<const uint8_t> bytes, int device);
    int play_url(const std::string& url, int device);  // UTF-8 URL, http or https

    // Has the library decode the first moments of these files (a page of effects) in the background
    // and keep them, so that playing one of them, unchanged on disk, hands the device decoded
    // samples at once whatever its format. Each call is a group; past the memory bound the oldest
    // group's heads go. Returns at once.
    void keep_heads(const std::vector<std::wstring>& paths);
    HeadsInfo heads_info() const;

    // In progress units (10000 bytes of decoded audio), truncated toward zero; errors give 0.
    void set_position(int units);
    int position() const;
    int length() const;
    // The same in seconds of the stream's audio (the position within the current pass of a looping
    // stream); 0 when not known.
    double position_seconds() const;
    double length_seconds() const;
    // Whether the current stream was started to loop.
    bool loops() const { return stream_ != 0 && stream_loops_; }

    // The stream's ID3v1 tag ("TAG" then title, artist ...) up to its first zero byte, converted from
    // the system's code page to UTF-8; empty when there is none.
    std::string tags() const;
    // The library's activity code: 0 stopped, 1 playing, 2 stalled, 3 paused.
    int is_active() const;
    // Playing or stalled: not stopped, paused or over.
    bool is_sounding() const;

    // The stream handle (0 when none), for tests and diagnostics.
    uint32_t stream() const { return stream_; }
    // The stream the last play made, a cue's too (0 when it made none).
    uint32_t last_played() const { return last_played_; }

private:
    void load();
    // The library, once the engine's load is done.
    const BassFunctions& lib() const;
    // Before a new stream: the library freed and initialised on `device`, or, in live-show play,
    // kept while it still plays on that device, with the effects that sound kept, faded or cut.
    void prepare_library(int device, const PlayOptions& options = {});
    void restart_library(int device);
    bool live_show() const { return overlap_ || fade_out_ms_ > 0 || monitor_device_ != 0; }
    bool library_plays_on(int device) const;
    void open_monitor_if_missing();
    // Frees the streams that no longer sound, and (without overlap) cuts off the others but `spared`.
    void make_room(const std::vector<uint32_t>& spared = {});
    void apply_volume();
    // Makes `stream` the current stream (a cue stays beside it) and plays it at the last volume set.
    int start_stream(uint32_t stream, const PlayOptions& options = {});
    // The library's stop sync: a stream's end heard, or its fade ended.
    static void CALLBACK on_stream_stopped(DWORD sync, DWORD stream, DWORD data, void* engine);
    // Posts a report of `stream` to the window set by report_to.
    void report(uint32_t stream, StreamReport what) const;
    // Reports every voice as ended and forgets them.
    void forget_voices();

    static constexpr int kFullVolume = 100;

    DeviceInfo device_info_;
    std::vector<std::string> device_names_;
    uint32_t stream_ = 0;  // the newest stream
    uint32_t last_played_ = 0;
    bool stream_loops_ = false;
    // Live-show play: every stream that may still sound (stream_ among them), and whether stop
    // halted it; streams cut off by a newer one, fading out.
    struct Voice {
        uint32_t stream = 0;
        bool halted_by_stop = false;
        float gain = 1.0f;  // the stream's own scale on top of the volume
        bool loops = false;
    };
    const Voice* find_voice(uint32_t stream) const;
    std::vector<Voice> voices_;
    std::vector<Voice> fading_;
    int monitor_device_ = 0;
    int fade_out_ms_ = 0;
    bool overlap_ = false;
    unsigned long long fade_ends_at_ = 0;  // GetTickCount64 at the end of the last stop's fade
    unsigned exit_code_ = 0;
    HWND report_window_ = nullptr;
    UINT report_message_ = 0;
    int volume_level_ = kFullVolume;  // the library's own level for a new stream
    // Last: the load starts once every other member exists.
    std::shared_future<void> loaded_;
};
