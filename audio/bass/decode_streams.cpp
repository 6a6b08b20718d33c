/*
 * Keeps decode-only streams in a process-wide map from handle to a byte source paired with its
 * decoder. create opens a decoder and numbers the stream under the exclusive lock. find copies the
 * stream's shared pointer under the shared lock, so info and data keep using a stream even if free
 * removes it meanwhile. Every public call reports through set_error, with BASS_OK on success.
 */
#include "audio/bass/decode_streams.h"

#include "audio/bass/library.h"
#include "audio/bass/open_decoder.h"
#include "audio/bass/srw_hold.h"

DecodeStreams& DecodeStreams::instance() {
    // A function-local static: it is built on the first call, and the language makes that
    // construction thread-safe.
    static DecodeStreams streams;
    return streams;
}

HSTREAM DecodeStreams::create(std::unique_ptr<ByteSource> source) {
    // Decoding streams serve work in the background: levels measured, effects prepared.
    DecoderChoice choice = open_decoder(*source, OpenFor::background);
    if (!choice.decoder) {
        set_error(choice.error);
        return 0;
    }
    auto stream = std::make_shared<Stream>(Stream{std::move(source), std::move(choice.decoder)});
    ExclusiveHold hold(lock_);
    HSTREAM handle = next_handle_++;
    // When the counter wraps past 0xFFFFFFFF to 0, it starts again at 0x80000000. This way 0, the
    // failure value, is never handed out.
    if (next_handle_ == 0) next_handle_ = 0x80000000;
    streams_[handle] = std::move(stream);
    set_error(BASS_OK);
    return handle;
}

std::shared_ptr<DecodeStreams::Stream> DecodeStreams::find(HSTREAM handle) {
    SharedHold hold(lock_);
    auto it = streams_.find(handle);
    return it == streams_.end() ? nullptr : it->second;
}

bool DecodeStreams::owns(HSTREAM handle) { return find(handle) != nullptr; }

bool DecodeStreams::free(HSTREAM handle) {
    std::shared_ptr<Stream> dying;
    {
        ExclusiveHold hold(lock_);
        auto it = streams_.find(handle);
        if (it == streams_.end()) {
            set_error(BASS_ERROR_HANDLE);
            return false;
        }
        // `dying` keeps the stream alive until this function returns, so its source and decoder
        // are destroyed after the lock is released.
        dying = std::move(it->second);
        streams_.erase(it);
    }
    set_error(BASS_OK);
    return true;
}

bool DecodeStreams::info(HSTREAM handle, BASS_CHANNELINFO* info) {
    std::shared_ptr<Stream> s = find(handle);
    if (!s || !info) {
        // An unknown handle is reported before a null `info`.
        set_error(s ? BASS_ERROR_ILLPARAM : BASS_ERROR_HANDLE);
        return false;
    }
    info->freq = s->decoder->sample_rate();
    info->chans = static_cast<DWORD>(s->decoder->channels());
    info->flags = BASS_STREAM_DECODE;
    set_error(BASS_OK);
    return true;
}

DWORD DecodeStreams::data(HSTREAM handle, void* buffer, DWORD bytes) {
    constexpr DWORD kError = static_cast<DWORD>(-1);
    std::shared_ptr<Stream> s = find(handle);
    if (!s) {
        set_error(BASS_ERROR_HANDLE);
        return kError;
    }
    // One stream is pulled by one caller at a time; the library's other streams are not involved.
    size_t frame_bytes = sizeof(float) * static_cast<size_t>(s->decoder->channels());
    // For example, with stereo a frame is 8 bytes: 1003 bytes gives 125 frames, and at most 1000
    // bytes are written. Fewer than 8 bytes gives 0 frames and an error.
    size_t frames = bytes / frame_bytes;
    if (!buffer || frames == 0) {
        set_error(BASS_ERROR_ILLPARAM);
        return kError;
    }
    size_t got = s->decoder->decode(static_cast<float*>(buffer), frames);
    // A download that is behind returns 0 bytes with BASS_OK rather than an error, since the
    // decoder has not ended.
    if (got == 0 && s->decoder->ended()) {
        set_error(BASS_ERROR_ENDED);
        return kError;
    }
    set_error(BASS_OK);
    return static_cast<DWORD>(got * frame_bytes);
}
