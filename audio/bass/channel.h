#pragma once
// One stream: its bytes, its decoder, and the state a player needs around them (playing, paused,
// stopped; volume; position). Rendering pulls decoded frames, converted to the device's rate and
// channels, and mixes them into the device's buffer. Every method is called with the channel's own
// lock held (lock()).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/bass/byte_source.h"
#include "audio/bass/decoder.h"
#include "audio/decoding/resampler.h"

struct DeviceFormat {
    int channels = 2;
    uint32_t sample_rate = 44100;
};

class Channel {
public:
    enum class State { stopped, playing, paused };

    Channel(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder> decoder, uint64_t id3v2_bytes, bool has_id3v1);

    // Guards everything below; the device thread only tries it.
    SRWLOCK& lock() { return lock_; }

    // Decodes the first `first_block_ms` now, so that playing can hand them to the device at once.
    void decode_ahead(const DeviceFormat& device, uint32_t first_block_ms);

    State state() const { return state_; }
    void play(bool restart);
    void stop() { state_ = State::stopped; }
    void pause() { state_ = State::paused; }
    bool set_position(uint64_t frame);
    void set_volume(float volume) { volume_ = volume; }

    // Adds up to `frames` frames to `mix` (device format, interleaved). Returns the frames it gave;
    // fewer when the stream ended or its data has not arrived.
    size_t render(float* mix, size_t frames, uint64_t device_written);
    // Called with the device's count of frames played, after each render: ends a stream whose
    // last frame has been heard.
    void device_progress(uint64_t device_played);
    // Tops up the decoded frames waiting for the device (after the device has had its share).
    void refill();

    bool finished_decoding() const { return decoder_->ended() && queued_frames() == 0; }
    // True once a playing stream has been heard to its end (rather than stopped by the caller).
    bool at_end() const { return at_end_; }
    bool stalled() const { return stalled_; }
    // In source frames: what has been heard so far, and the whole stream (0 when not known).
    uint64_t heard_frames(uint64_t device_played) const;
    uint64_t length_frames() const { return decoder_->frame_count(); }
    int source_channels() const { return decoder_->channels(); }

    // The ID3 tags as stored, followed by a zero byte; null when the stream has none.
    const char* id3v1();
    const char* id3v2();

private:
    void refill_to(uint32_t ms);
    size_t queued_frames() const { return (queue_.size() - queue_pos_) / static_cast<size_t>(device_.channels); }
    bool decode_into_queue(size_t frames);

    SRWLOCK lock_ = SRWLOCK_INIT;
    std::unique_ptr<ByteSource> source_;
    std::unique_ptr<Decoder> decoder_;
    DeviceFormat device_;
    std::unique_ptr<Resampler> resampler_;
    std::vector<float> queue_;     // decoded frames in device channels, at the source rate
    size_t queue_pos_ = 0;         // in floats
    std::vector<float> decoded_;   // scratch: decoder output in source channels
    std::vector<float> scratch_;   // scratch: resampler output
    uint32_t first_block_ms_ = 0;
    bool flushed_ = false;         // the resampler has been given its tail of silence
    bool stalled_ = false;

    State state_ = State::stopped;
    float volume_ = 1.0f;
    uint64_t position_ = 0;        // source frames handed to the device
    uint64_t decoded_end_ = 0;     // source frame after the last one decoded
    uint64_t segment_start_ = 0;   // source frame of the last seek
    bool at_end_ = false;
    uint64_t last_device_end_ = 0; // device frame count after this stream's last frames
    double source_per_device_ = 1.0;

    uint64_t id3v2_bytes_;
    bool has_id3v1_;
    bool tags_read_ = false;
    std::vector<char> id3v1_, id3v2_;
};
