#pragma once
// The decoded start of files that are slow to open (those the codec framework decodes, whose
// opening alone takes tens of milliseconds, and Ogg Vorbis, whose decoder builds its codebooks and
// looks for the stream's last page first): decoded again in the
// background when such a file is first played, and kept, so that the next play of the same file has
// its first buffer at once, as a WAVE file would. A short effect is kept whole; of a long one the
// first second, while its decoder opens again behind it on the decoding thread. The cache is
// bounded; the least recently played go first.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/bass/byte_source.h"
#include "audio/bass/decoder.h"

struct DecodedHead {
    int channels = 0;
    uint32_t sample_rate = 0;
    uint64_t frame_count = 0;  // of the whole stream: exact when `whole`, else the decoder's estimate
    bool whole = false;        // `frames` is the entire stream
    std::vector<float> frames;  // interleaved
    uint64_t id3v2_bytes = 0;   // the file's tags, as its decoder found them
    bool has_id3v1 = false;

    size_t bytes() const { return frames.size() * sizeof(float); }
};

// The first `limit` frames of `decoder` (from where it is), or all of them when it ends before;
// null when it gives none.
std::shared_ptr<DecodedHead> decode_head(Decoder& decoder, uint64_t limit);

// The heads kept, process-wide; safe from any thread.
class DecodedHeads {
public:
    static DecodedHeads& instance();
    std::shared_ptr<const DecodedHead> find(const std::wstring& key);
    void keep(const std::wstring& key, std::shared_ptr<const DecodedHead> head);
    // Marks a key as being decoded; false when it already is, or is kept.
    bool start_decoding(const std::wstring& key);
    void end_decoding(const std::wstring& key);

private:
    struct Entry {
        std::shared_ptr<const DecodedHead> head;
        uint64_t last_use = 0;
    };
    SRWLOCK lock_ = SRWLOCK_INIT;
    // Hashed: a click looks its file up here first.
    std::unordered_map<std::wstring, Entry> entries_;
    std::map<std::wstring, bool> decoding_;
    uint64_t uses_ = 0;
    size_t floats_ = 0;
};

using DecoderFactory = std::function<std::unique_ptr<Decoder>()>;
using DecoderOpener = std::function<std::unique_ptr<Decoder>(ByteSource&)>;

// Decodes the head of `source` with a decoder from `open`, on a thread of the system's pool at low
// priority, one head at a time, and keeps it under `key` (the source's identity); once per key.
// A play's head goes before those waiting (the file just played is the likeliest to be played again
// soon); work in the background queues behind them, in the order it asked.
enum class HeadOrder { first, last };
void keep_head_later(std::unique_ptr<ByteSource> source, DecoderOpener open, HeadOrder order);

// Drops the heads still waiting to be decoded and returns once none is being decoded: called before
// the codecs go and the process may end, which a codec framework thread still decoding would crash.
void stop_keeping_heads();

// Plays a kept head, then goes on with a decoder from `reopen`, made when the head runs out (on the
// decoding thread) and moved to where the head ended.
std::unique_ptr<Decoder> play_kept_head(std::shared_ptr<const DecodedHead> head, DecoderFactory reopen);
