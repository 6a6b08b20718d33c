#pragma once
// Recognises a stream's format from its bytes and opens the decoder for it.
#include <memory>
#include <string>

#include "audio/bass/byte_source.h"
#include "audio/bass/decoder.h"
#include "audio/bass/media_foundation.h"

struct DecoderChoice {
    std::unique_ptr<Decoder> decoder;  // null when the bytes are not playable
    int error = 0;                     // BASS_ERROR_* when `decoder` is null
    uint64_t id3v2_bytes = 0;          // an MP3's ID3v2 tags at offset 0
    bool has_id3v1 = false;            // an MP3's ID3v1 tag in its last 128 bytes
    bool slow_to_open = false;         // worth keeping its decoded head for the next play
};

// Recognised by content: WAVE (PCM and float by our own reader, other codings through ACM), AIFF and
// AIFF-C (our own reader), MP3 (through ACM), Ogg Vorbis (stb_vorbis), and everything else through
// the system's codec framework (Media Foundation). A file played before whose decoder is slow to
// open starts from its decoded head, kept from that opening; so does a file whose head was warmed
// (see warmed_heads.h), whatever its format.
// Work in the background (levels measured, files prepared or warmed) waits for the codec framework's
// own start rather than bring it into the program's start, and has its heads decoded after the plays'.
enum class OpenFor { play, background };
DecoderChoice open_decoder(ByteSource& source, OpenFor opener);

// Whether a head is kept for the bytes named `identity` (a ByteSource's identity).
bool head_kept(const std::wstring& identity);

// The same from the bytes alone: no kept head is used, and none is kept.
DecoderChoice open_decoder_by_content(ByteSource& source, MediaFoundationStart when);
