#pragma once
// Streams that are only decoded, never played: the caller pulls their float samples (to measure
// them, for example). They need no device and live apart from the playing streams.
#include <windows.h>

#include <map>
#include <memory>

#include "audio/bass/bass_api.h"
#include "audio/bass/byte_source.h"
#include "audio/bass/decoder.h"

class DecodeStreams {
public:
    static DecodeStreams& instance();

    // 0 (error set) when nothing decodes the bytes.
    HSTREAM create(std::unique_ptr<ByteSource> source);
    bool owns(HSTREAM handle);
    bool free(HSTREAM handle);
    bool info(HSTREAM handle, BASS_CHANNELINFO* info);
    // Bytes of float frames written into `buffer` (at most `bytes`); -1 (BASS_ERROR_ENDED) at the end.
    DWORD data(HSTREAM handle, void* buffer, DWORD bytes);

private:
    struct Stream {
        std::unique_ptr<ByteSource> source;
        std::unique_ptr<Decoder> decoder;
    };
    std::shared_ptr<Stream> find(HSTREAM handle);

    SRWLOCK lock_ = SRWLOCK_INIT;
    std::map<HSTREAM, std::shared_ptr<Stream>> streams_;
    // Apart from the playing streams' numbers, which start low and count up.
    HSTREAM next_handle_ = 0x80000000;
};
