/*
 * Measures a whole audio file by decoding it through a BASS decode-only stream in chunks of 8192
 * float frames. It keeps the largest absolute sample as the peak, feeds every chunk to a
 * LoudnessMeter for integrated loudness, and counts frames for the duration.
 */
#include "audio/file_level.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/bass_loader.h"
#include "audio/decoding/loudness.h"

namespace {

constexpr size_t kChunkFrames = 8192;
constexpr DWORD kMostChannels = 32;  // what the meter weighs

// A decoding stream, freed on every way out.
class DecodingStream {
public:
    // handle_ is 0 when BASS cannot open the file; both users check it before decoding.
    explicit DecodingStream(const std::wstring& path)
        : handle_(bass().stream_create_file(FALSE, path.c_str(), 0, 0, BASS_UNICODE | BASS_STREAM_DECODE)) {}
    ~DecodingStream() {
        if (handle_) bass().stream_free(handle_);
    }
    DecodingStream(const DecodingStream&) = delete;
    DecodingStream& operator=(const DecodingStream&) = delete;
    HSTREAM handle() const { return handle_; }

private:
    HSTREAM handle_;
};

}  // namespace

std::optional<FileLevel> measure_file_level(const std::wstring& path) {
    DecodingStream stream(path);
    BASS_CHANNELINFO info{};
    if (!stream.handle() || !bass().channel_get_info(stream.handle(), &info) || info.chans == 0 || info.chans > kMostChannels || info.freq == 0)
        return std::nullopt;
    LoudnessMeter meter(static_cast<int>(info.chans), info.freq);
    std::vector<float> samples(kChunkFrames * info.chans);
    float peak = 0;
    uint64_t frames = 0;
    for (;;) {
        DWORD bytes = bass().channel_get_data(stream.handle(), samples.data(),
                                              static_cast<DWORD>(samples.size() * sizeof(float)) | BASS_DATA_FLOAT);
        // -1 (an error or the end) and 0 bytes both stop the loop, so a read error leaves the
        // level of what was decoded up to it.
        if (bytes == static_cast<DWORD>(-1) || bytes == 0) break;
        size_t count = bytes / sizeof(float);
        for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
        meter.add(samples.data(), count / info.chans);
        frames += count / info.chans;
    }
    std::optional<double> loudness = meter.integrated();
    if (!loudness) return std::nullopt;
    // For example, 441000 frames at 44100 Hz give 10 seconds.
    return FileLevel{*loudness, peak, static_cast<double>(frames) / info.freq};
}

bool file_decodes(const std::wstring& path) { return DecodingStream(path).handle() != 0; }
