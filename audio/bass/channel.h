#pragma once
// One stream: its bytes, its decoder, and the state a player needs around them (playing, paused,
// stopped; volume; position). Decoding runs ahead on the decoding thread into a small ring of frames
// already in the device's rate and channels; rendering only mixes what the ring holds. Two locks:
// lock() guards the player's state and is only ever tried by the device thread; the decoding lock
// guards the decoder and is held by the decoding thread while it works. A caller that repositions the
// stream holds both, so that neither thread sees the ring while it is emptied.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/bass/bass_api.h"
#include "audio/bass/byte_source.h"
#include "audio/bass/decoder.h"
#include "audio/bass/sample_ring.h"
#include "audio/decoding/resampler.h"

struct DeviceFormat {
    int channels = 2;
    uint32_t sample_rate = 44100;
};

// Where a render adds a stream's frames: the main output's mix (at the stream's volume) and the
// monitor's (at the monitor's level), both in the main output's format; no monitor when null.
struct MixTargets {
    float* main = nullptr;
    float* monitor = nullptr;
    float monitor_gain = 1.0f;
};

class Channel {
public:
    enum class State { stopped, playing, paused };

    Channel(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder> decoder, uint64_t id3v2_bytes, bool has_id3v1);

    // Guards the player's state; the device thread only tries it.
    SRWLOCK& lock() { return lock_; }

    // Plays again from its first frame at its end, without a gap, until stopped. Before decode_ahead.
    void set_loop(bool loop) { loop_ = loop; }

    // Decodes the first `first_block_ms` now, so that playing can hand them to the device at once.
    // Before the decoding thread knows the stream.
    void decode_ahead(const DeviceFormat& device, uint32_t first_block_ms);

    State state() const { return state_; }
    void play(bool restart);
    void stop() {
        state_ = State::stopped;
        fade_left_ = 0;
        stopped_by_itself_ = false;
    }
    // Lowers the level steadily to silence over `frames` device frames, then stops where it is.
    void fade_out(uint64_t frames);
    bool fading() const { return fade_left_ > 0; }
    void pause() { state_ = State::paused; }
    bool set_position(uint64_t frame);
    void set_volume(float volume) { volume_ = volume; }
    // Its own level, on the main output and the monitor alike.
    void set_level(float level) { level_ = level; }
    // Whether the main output hears the stream (the monitor always does).
    void set_heard_on_main(bool heard) { main_level_ = heard ? 1.0f : 0.0f; }
    // Raised above its decoded level: its peaks may pass full scale, so the limiter watches it.
    // On the monitor (whose own level is at most 1) its level alone raises it.
    bool boosted() const { return volume_ * level_ > 1.0f || level_ > 1.0f; }

    // The sync called once the stream stops by itself (see BASS_SYNC_STOP); null: none.
    void set_stop_sync(SYNCPROC* proc, void* user) {
        stop_proc_ = proc;
        stop_user_ = user;
    }
    // Calls the stop sync when the stream stopped by itself since the last call. Under lock().
    void report_stop(HSTREAM handle);

    // Adds up to `frames` frames from the ring to the mixes (device format, interleaved); never
    // decodes. Returns the frames it gave; fewer when the stream ended, its decoding is behind
    // (stalled()) or its fade ended.
    size_t render(const MixTargets& into, size_t frames, uint64_t device_written);
    // Called with the device's count of frames played, after each render: ends a stream whose
    // last frame has been heard.
    void device_progress(uint64_t device_played);
    // True while the ring is below its mark: the decoding thread has work here.
    bool wants_decoding() const { return !all_decoded_.load(std::memory_order_acquire) && ring_.readable() < refill_mark_; }

    // On the decoding thread, without lock(): fills the ring. False when nothing more could be
    // decoded now (the ring is full, the stream is decoded to its end, or a download is behind).
    bool decode_more();
    // True when the last decode_more found its download behind: worth another try soon.
    bool waiting_for_data() const { return waiting_for_data_.load(std::memory_order_acquire); }

    bool finished_decoding() const { return all_decoded_.load(std::memory_order_acquire) && ring_.readable() == 0; }
    // True once a playing stream has been heard to its end (rather than stopped by the caller).
    bool at_end() const { return at_end_; }
    // The last render ran out of decoded frames before the stream's end.
    bool stalled() const { return stalled_; }
    // In source frames: what has been heard so far, and the whole stream (0 when not known).
    uint64_t heard_frames(uint64_t device_played) const;
    uint64_t length_frames();
    int source_channels() const { return decoder_->channels(); }
    uint32_t source_rate() const { return decoder_->sample_rate(); }

    // The ID3 tags as stored, followed by a zero byte; null when the stream has none.
    const char* id3v1();
    const char* id3v2();

private:
    // Under the decoding lock.
    size_t queued_frames() const { return (queue_.size() - queue_pos_) / static_cast<size_t>(device_.channels); }
    bool decode_into_queue(size_t frames);
    // Puts up to `frames` device frames into the ring; the frames it made.
    size_t produce(size_t frames);
    void produce_at_least(size_t frames);
    // Source frames handed to the device since the last seek.
    uint64_t handed_frames() const;

    SRWLOCK lock_ = SRWLOCK_INIT;
    SRWLOCK decoding_ = SRWLOCK_INIT;
    std::unique_ptr<ByteSource> source_;

    // The decoding side: under `decoding_`.
    std::unique_ptr<Decoder> decoder_;
    DeviceFormat device_;
    std::unique_ptr<Resampler> resampler_;
    std::vector<float> queue_;     // decoded frames in device channels, at the source rate
    size_t queue_pos_ = 0;         // in floats
    std::vector<float> decoded_;   // scratch: decoder output in source channels
    std::vector<float> made_;      // scratch: resampler output, on its way into the ring
    bool flushed_ = false;         // the resampler has been given its tail of silence
    uint64_t decoded_end_ = 0;     // source frame after the last one decoded
    std::atomic<bool> waiting_for_data_{false};
    bool loop_ = false;
    std::atomic<uint64_t> loop_frames_{0};  // source frames of one pass, once a pass has ended

    // Between the two sides.
    SampleRing ring_;
    size_t first_block_frames_ = 0;  // device frames decoded before a (re)start plays
    size_t refill_mark_ = 0;         // below this many ready frames the decoding thread tops up
    std::atomic<bool> all_decoded_{false};
    uint64_t final_end_ = 0;       // decoded_end_ once all_decoded_ (published by it)

    // The player's side: under lock().
    bool stalled_ = false;
    State state_ = State::stopped;
    float volume_ = 1.0f;  // the main output's
    float level_ = 1.0f;   // its own, on both outputs
    uint64_t taken_ = 0;           // device frames taken from the ring since the last seek
    uint64_t segment_start_ = 0;   // source frame of the last seek
    bool at_end_ = false;
    uint64_t last_device_end_ = 0; // device frame count after this stream's last frames
    double source_per_device_ = 1.0;
    float main_level_ = 1.0f;
    bool stopped_by_itself_ = false;  // its end heard, or its fade ended: not yet reported
    SYNCPROC* stop_proc_ = nullptr;
    void* stop_user_ = nullptr;
    uint64_t fade_total_ = 0, fade_left_ = 0;  // device frames
    std::vector<float> scratch_;               // frames on their way into the mixes

    uint64_t id3v2_bytes_;
    bool has_id3v1_;
    bool tags_read_ = false;
    std::vector<char> id3v1_, id3v2_;
};
