#pragma once
// Hearing what was played: the samples Wine's ALSA driver wrote into the test harness's capture
// file, and measurements on them (dominant frequency, RMS, silence).
//
// The capture file, as found by experiment under Wine 8 with the harness's .asoundrc:
// - $SOUNDBOARD_ALSA_FILE names it (a Unix path; from inside Wine it is "Z:" + the path with
//   backslashes). The harness's second device, "monitor" ("Out: monitor" in Wine's list), writes
//   into its own file, named by $SOUNDBOARD_ALSA_MONITOR_FILE, in the same way. A device opened by Wine writes every sample it plays there, raw, in the format the
//   device was opened with. Our bass.dll opens 16-bit little-endian stereo at 44100 Hz (the rate the
//   AudioEngine passes to BASS_Init, which Wine accepts as it is): that is what this helper reads.
// - Opening a device (IAudioClient::Initialize) truncates the file and starts it afresh.
// - While a device is open Wine writes at real-time pace, silence whenever nothing plays (stopped,
//   paused or drained), so the file's length works as a clock: take a mark, play, and what was played
//   lands after the mark. Landing takes real time: waiting for N ms of audio takes N ms.
// - bass.dll keeps its device open across BASS_Free/BASS_Init, so after the first play of a process
//   the file is only truncated again when another device is opened.
// - A file left by an earlier process is stale: call restart() before the process opens a device
//   (no other process may have one open then; the Windows tests run one at a time).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int kCaptureRate = 44100;
constexpr int kCaptureChannels = 2;

class AlsaCapture {
public:
    // Locates the file from the environment variable `variable` (the default device's file).
    explicit AlsaCapture(const wchar_t* variable = kDefaultDeviceFile);
    static constexpr const wchar_t* kDefaultDeviceFile = L"SOUNDBOARD_ALSA_FILE";
    static constexpr const wchar_t* kMonitorDeviceFile = L"SOUNDBOARD_ALSA_MONITOR_FILE";
    bool available() const { return !path_.empty(); }
    const std::wstring& path() const { return path_; }

    // Deletes the file, so that the next device open starts it afresh.
    void restart() const;
    // The end of the capture now, in frames: what plays next lands after it.
    uint64_t mark() const;
    // Waits until `frames` frames after `mark` have landed (at most `timeout_ms`) and returns what
    // landed of them, interleaved. If the file was truncated meanwhile, the frames from its new start.
    std::vector<int16_t> read(uint64_t mark, uint64_t frames, int timeout_ms = 15000) const;

private:
    uint64_t size_bytes() const;
    std::wstring path_;
};

// Milliseconds of audio as capture frames.
constexpr uint64_t capture_frames(int ms) { return static_cast<uint64_t>(ms) * kCaptureRate / 1000; }

// One channel of interleaved capture samples.
std::vector<float> capture_channel(std::span<const int16_t> interleaved, int channel);
// Root mean square of samples in [-1, 1).
double rms(std::span<const float> samples);
// The strongest frequency, in Hz, found with a windowed FFT over the samples (at most the first
// 2^16) and interpolated between bins: within a fraction of a hertz for a steady tone.
double dominant_frequency(std::span<const float> samples, int rate = kCaptureRate);
// Index of the first sample whose magnitude exceeds `threshold`; samples.size() when none does.
size_t first_sound(std::span<const float> samples, float threshold = 0.01f);
// Index after the last sample whose magnitude exceeds `threshold`; 0 when none does.
size_t end_of_sound(std::span<const float> samples, float threshold = 0.01f);
bool is_silent(std::span<const float> samples, float threshold = 0.01f);
// The samples of the 10 ms blocks that hold sound (RMS above `threshold`), in order. A device
// starved of data (a busy machine) plays silence until data comes again; leaving the silent blocks
// out measures what was played rather than how long it took.
std::vector<float> sounding_blocks(std::span<const float> samples, double threshold = 1e-4);
// Seconds of sound in the samples: their sounding blocks, at the capture rate.
double sounding_seconds(std::span<const float> samples, double threshold = 1e-4);
