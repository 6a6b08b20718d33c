#include "audio/bass/decoded_heads.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "audio/bass/srw_hold.h"

namespace {

// Effects up to this long are kept whole: most of a board's are.
constexpr uint64_t kWholeSeconds = 20;
// Of a longer file: enough to cover its decoder's opening behind it, several times over.
constexpr uint64_t kHeadMs = 1000;
// All heads together: 64 MB of float samples, about six minutes of stereo at 44.1 kHz.
constexpr size_t kMostFloats = (64u << 20) / sizeof(float);
constexpr size_t kPieceFrames = 4096;

// Decodes a head and keeps it: the work of a pool thread.
struct HeadJob {
    std::unique_ptr<ByteSource> source;
    DecoderOpener open;

    void run() {
        std::wstring key = source->identity();
        std::unique_ptr<Decoder> decoder = open(*source);
        if (decoder && decoder->channels() > 0 && decoder->sample_rate() > 0) {
            uint64_t estimate = decoder->frame_count();
            uint64_t whole = kWholeSeconds * decoder->sample_rate();
            uint64_t limit = estimate != 0 && estimate <= whole ? whole : kHeadMs * decoder->sample_rate() / 1000;
            if (std::shared_ptr<DecodedHead> head = decode_head(*decoder, limit)) {
                decoder.reset();
                DecodedHeads::instance().keep(key, std::move(head));
            }
        }
        DecodedHeads::instance().end_decoding(key);
    }
};

// Heads are decoded one at a time: a burst of requests (a board's effects prepared at its start,
// quick clicks through new effects) would otherwise open as many decoders at once, each starting its
// own pipeline in the codec framework, beside the plays.
class HeadQueue {
public:
    static HeadQueue& instance() {
        static HeadQueue* queue = new HeadQueue();  // never destroyed, as the heads
        return *queue;
    }

    // False when no thread could be had to decode it.
    bool add(std::unique_ptr<HeadJob> job, HeadOrder order) {
        ExclusiveHold hold(lock_);
        if (order == HeadOrder::first) waiting_.push_front(std::move(job));
        else waiting_.push_back(std::move(job));
        if (draining_) return true;
        if (QueueUserWorkItem(&HeadQueue::drain, this, WT_EXECUTELONGFUNCTION)) {
            draining_ = true;
            return true;
        }
        waiting_.clear();  // nothing drains, so this job was the only one waiting
        return false;
    }

    // Drops the jobs waiting and returns once the one being decoded, if any, is done.
    void stop() {
        std::deque<std::unique_ptr<HeadJob>> dropped;
        {
            ExclusiveHold hold(lock_);
            dropped.swap(waiting_);
        }
        for (const std::unique_ptr<HeadJob>& job : dropped) DecodedHeads::instance().end_decoding(job->source->identity());
        dropped.clear();  // closes their files outside the lock
        while (draining()) Sleep(kStopPollMs);
    }

private:
    static constexpr DWORD kStopPollMs = 5;

    bool draining() {
        ExclusiveHold hold(lock_);
        return draining_;
    }

    std::unique_ptr<HeadJob> next() {
        ExclusiveHold hold(lock_);
        if (waiting_.empty()) {
            draining_ = false;
            return nullptr;
        }
        std::unique_ptr<HeadJob> job = std::move(waiting_.front());
        waiting_.pop_front();
        return job;
    }

    static DWORD WINAPI drain(void* param) {
        auto* queue = static_cast<HeadQueue*>(param);
        // Behind every play: this only makes a later one quicker.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
        while (std::unique_ptr<HeadJob> job = queue->next()) job->run();
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        return 0;
    }

    SRWLOCK lock_ = SRWLOCK_INIT;
    std::deque<std::unique_ptr<HeadJob>> waiting_;
    bool draining_ = false;  // a pool thread is taking jobs off `waiting_`
};

class KeptHeadPlayer : public Decoder {
public:
    KeptHeadPlayer(std::shared_ptr<const DecodedHead> head, DecoderFactory reopen)
        : head_(std::move(head)), reopen_(std::move(reopen)) {
        channels_ = head_->channels;
        sample_rate_ = head_->sample_rate;
        frame_count_ = head_->frame_count;
        head_frames_ = head_->frames.size() / static_cast<size_t>(channels_);
    }

    size_t decode(float* out, size_t max_frames) override {
        size_t channels = static_cast<size_t>(channels_);
        size_t done = 0;
        while (done < max_frames && !ended_) {
            if (!live_ && next_ < head_frames_) {
                size_t n = static_cast<size_t>(std::min<uint64_t>(max_frames - done, head_frames_ - next_));
                std::memcpy(out + done * channels, head_->frames.data() + next_ * channels, n * channels * sizeof(float));
                done += n;
                next_ += n;
                continue;
            }
            if (!live_ && !go_live()) break;
            size_t n = live_->decode(out + done * channels, max_frames - done);
            done += n;
            next_ += n;
            frame_count_ = live_->frame_count();
            if (live_->ended()) finish();
            if (n == 0) break;  // a download still arriving
        }
        return done;
    }
    bool ended() const override { return ended_; }
    bool seek(uint64_t frame) override {
        ended_ = false;
        if (frame < head_frames_ || (head_->whole && frame == head_frames_)) {
            live_.reset();
            next_ = frame;
            return true;
        }
        if (!live_ && !open_live()) return false;
        if (!live_->seek(frame)) return false;
        next_ = frame;
        return true;
    }

private:
    void finish() {
        ended_ = true;
        frame_count_ = next_;
    }
    bool open_live() {
        live_ = reopen_();
        // The file changed under the same name, size and time: trust neither.
        if (live_ && (live_->channels() != channels_ || live_->sample_rate() != sample_rate_)) live_.reset();
        return static_cast<bool>(live_);
    }
    bool go_live() {
        if (head_->whole || !open_live() || !live_->seek(next_)) {
            live_.reset();
            finish();
            return false;
        }
        return true;
    }

    std::shared_ptr<const DecodedHead> head_;
    DecoderFactory reopen_;
    size_t head_frames_ = 0;
    std::unique_ptr<Decoder> live_;
    uint64_t next_ = 0;
    bool ended_ = false;
};

}  // namespace

std::shared_ptr<DecodedHead> decode_head(Decoder& decoder, uint64_t limit) {
    if (decoder.channels() <= 0 || decoder.sample_rate() == 0) return nullptr;
    auto head = std::make_shared<DecodedHead>();
    head->channels = decoder.channels();
    head->sample_rate = decoder.sample_rate();
    size_t channels = static_cast<size_t>(head->channels);
    uint64_t decoded = 0;
    while (decoded < limit && !decoder.ended()) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(kPieceFrames, limit - decoded));
        head->frames.resize(static_cast<size_t>(decoded + want) * channels);
        size_t n = decoder.decode(head->frames.data() + decoded * channels, want);
        decoded += n;
        if (n == 0) break;
    }
    if (decoded == 0) return nullptr;
    head->frames.resize(static_cast<size_t>(decoded) * channels);
    head->frames.shrink_to_fit();
    head->whole = decoder.ended();
    head->frame_count = head->whole ? decoded : decoder.frame_count();
    return head;
}

DecodedHeads& DecodedHeads::instance() {
    static DecodedHeads* heads = new DecodedHeads();  // never destroyed: streams may outlive statics
    return *heads;
}

std::shared_ptr<const DecodedHead> DecodedHeads::find(const std::wstring& key) {
    ExclusiveHold hold(lock_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.last_use = ++uses_;
    return it->second.head;
}

void DecodedHeads::keep(const std::wstring& key, std::shared_ptr<const DecodedHead> head) {
    if (head->frames.empty() || head->frames.size() > kMostFloats) return;
    ExclusiveHold hold(lock_);
    auto old = entries_.find(key);
    if (old != entries_.end()) {
        floats_ -= old->second.head->frames.size();
        entries_.erase(old);
    }
    while (floats_ + head->frames.size() > kMostFloats && !entries_.empty()) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const auto& a, const auto& b) { return a.second.last_use < b.second.last_use; });
        floats_ -= oldest->second.head->frames.size();
        entries_.erase(oldest);
    }
    floats_ += head->frames.size();
    entries_[key] = Entry{std::move(head), ++uses_};
}

bool DecodedHeads::start_decoding(const std::wstring& key) {
    ExclusiveHold hold(lock_);
    if (entries_.count(key) || decoding_.count(key)) return false;
    decoding_[key] = true;
    return true;
}

void DecodedHeads::end_decoding(const std::wstring& key) {
    ExclusiveHold hold(lock_);
    decoding_.erase(key);
}

void keep_head_later(std::unique_ptr<ByteSource> source, DecoderOpener open, HeadOrder order) {
    std::wstring key = source->identity();
    if (key.empty() || !DecodedHeads::instance().start_decoding(key)) return;
    if (!HeadQueue::instance().add(std::make_unique<HeadJob>(HeadJob{std::move(source), std::move(open)}), order))
        DecodedHeads::instance().end_decoding(key);
}

void stop_keeping_heads() { HeadQueue::instance().stop(); }

std::unique_ptr<Decoder> play_kept_head(std::shared_ptr<const DecodedHead> head, DecoderFactory reopen) {
    return std::make_unique<KeptHeadPlayer>(std::move(head), std::move(reopen));
}
