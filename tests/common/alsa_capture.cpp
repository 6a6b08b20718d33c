/*
 * Reads the raw 16-bit interleaved capture file that the audio driver writes under Wine, and
 * measures the sound in it. The constructor turns a Unix path taken from the environment into a Z:
 * drive path. mark and read then use the file's length in whole frames as a clock: read polls
 * until enough frames have landed after a mark. capture_channel turns one channel into floats in
 * [-1, 1), and rms, dominant_frequency, first_sound, end_of_sound and sounding_blocks measure
 * those floats.
 */
#include "tests/common/alsa_capture.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <complex>

#include "core/platform/unique_handle.h"
#include "core/text/utf16.h"

namespace {

// One frame is one 16-bit sample per channel, so 2 × 2 = 4 bytes.
constexpr size_t kFrameBytes = 2 * kCaptureChannels;

// An in-place iterative radix-2 FFT whose size must be a power of two, which dominant_frequency
// guarantees. It first reorders the values into bit-reversed order. Butterflies of doubling length
// then combine the halves, with w stepping by e^(-2πi/len).
void fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    // j holds i with its bits reversed. Clearing the top set bits and setting the next one steps j
    // forward in reversed order. Swapping only when i < j swaps each pair once.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        double angle = -2 * std::numbers::pi / static_cast<double>(len);
        std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

AlsaCapture::AlsaCapture(const wchar_t* variable) {
    wchar_t unix_path[1024] = {};
    DWORD n = GetEnvironmentVariableW(variable, unix_path, ARRAYSIZE(unix_path));
    // n == 0 means the variable is unset or empty. n at or above the buffer size means the buffer
    // was too small. Either way path_ stays empty, so available() is false.
    if (n == 0 || n >= ARRAYSIZE(unix_path)) return;
    // For example, "/tmp/cap.raw" becomes "Z:\tmp\cap.raw".
    path_ = L"Z:" + std::wstring(unix_path, n);
    std::replace(path_.begin(), path_.end(), L'/', L'\\');
}

void AlsaCapture::restart() const {
    // The result is ignored, so a file that is already gone is not an error.
    if (available()) DeleteFileW(path_.c_str());
}

uint64_t AlsaCapture::size_bytes() const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A file that cannot be queried, for example one that was deleted, counts as size 0.
    if (!GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &data)) return 0;
    return static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// The division keeps only whole frames, so a partly written frame is not counted.
uint64_t AlsaCapture::mark() const { return size_bytes() / kFrameBytes; }

std::vector<int16_t> AlsaCapture::read(uint64_t mark, uint64_t frames, int timeout_ms) const {
    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
    uint64_t size = 0;
    for (;;) {
        size = size_bytes();
        if (size / kFrameBytes < mark) mark = 0;  // truncated by a device open: a fresh start
        // The loop ends once mark + frames frames exist or the deadline has passed. Either way,
        // whatever has landed is returned.
        if (size / kFrameBytes >= mark + frames || GetTickCount64() > deadline) break;
        Sleep(20);
    }
    // Example: a 40000-byte file holds 10000 frames. With mark 9000 and frames 4410, this gives
    // 1000 frames, which is 2000 samples.
    uint64_t available = size / kFrameBytes > mark ? std::min(frames, size / kFrameBytes - mark) : 0;
    std::vector<int16_t> samples(static_cast<size_t>(available) * kCaptureChannels);
    // The sharing flags let the file be read while the driver keeps writing to it or deletes it.
    UniqueFile file(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || samples.empty()) return {};
    OVERLAPPED at{};
    // The 64-bit byte offset is split across OVERLAPPED's Offset and OffsetHigh, and ReadFile
    // reads from that position.
    uint64_t offset = mark * kFrameBytes;
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    ReadFile(file.get(), samples.data(), static_cast<DWORD>(samples.size() * sizeof(int16_t)), &got, &at);
    // After a short read, only the whole frames that arrived are kept.
    samples.resize(got / kFrameBytes * kCaptureChannels);
    return samples;
}

std::vector<float> capture_channel(std::span<const int16_t> interleaved, int channel) {
    std::vector<float> out;
    out.reserve(interleaved.size() / kCaptureChannels);
    for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += kCaptureChannels)
        out.push_back(interleaved[i] / 32768.0f);
    return out;
}

double rms(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double dominant_frequency(std::span<const float> samples, int rate) {
    size_t n = 1;
    while (n * 2 <= samples.size() && n < (1u << 16)) n *= 2;
    // With fewer than 64 samples usable, the result is 0 Hz.
    if (n < 64) return 0;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        // A Hann window tapers both ends to zero, so the cut edges do not smear the peak into
        // nearby bins.
        double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1));
        a[i] = samples[i] * window;
    }
    fft(a);
    size_t best = 1;
    // The search starts above bin 0 and stops below n/2. This keeps best - 1 and best + 1 valid
    // indexes for the interpolation.
    for (size_t k = 2; k < n / 2; ++k)
        if (std::abs(a[k]) > std::abs(a[best])) best = k;
    // A parabola through the log magnitudes around the peak puts it between bins.
    double l = std::log(std::abs(a[best - 1]) + 1e-12), c = std::log(std::abs(a[best]) + 1e-12),
           r = std::log(std::abs(a[best + 1]) + 1e-12);
    double denominator = l - 2 * c + r;
    // The parabola's vertex lies within half a bin of the peak. When the three magnitudes lie on a
    // straight line, the denominator is zero and the shift is 0.
    double shift = denominator != 0 ? 0.5 * (l - r) / denominator : 0;
    // Converts the bin to hertz as bin × rate / n. For example, bin 190.0 with n = 8192 gives 190
    // × 44100 / 8192 ≈ 1022.8 Hz.
    return (static_cast<double>(best) + shift) * rate / static_cast<double>(n);
}

size_t first_sound(std::span<const float> samples, float threshold) {
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > threshold) return i;
    return samples.size();
}

size_t end_of_sound(std::span<const float> samples, float threshold) {
    for (size_t i = samples.size(); i > 0; --i)
        if (std::fabs(samples[i - 1]) > threshold) return i;
    return 0;
}

bool is_silent(std::span<const float> samples, float threshold) { return first_sound(samples, threshold) == samples.size(); }

std::vector<float> sounding_blocks(std::span<const float> samples, double threshold) {
    // 441 samples is 10 ms at 44100 Hz.
    const size_t block = kCaptureRate / 100;
    std::vector<float> out;
    for (size_t at = 0; at < samples.size(); at += block) {
        // The last block can be shorter than 441 samples.
        auto piece = samples.subspan(at, std::min(block, samples.size() - at));
        if (rms(piece) > threshold) out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

double sounding_seconds(std::span<const float> samples, double threshold) {
    // For example, 44100 sounding samples give 1.0 s.
    return static_cast<double>(sounding_blocks(samples, threshold).size()) / kCaptureRate;
}
