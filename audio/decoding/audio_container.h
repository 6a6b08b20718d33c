#pragma once
// Recognising an audio file's container from its first bytes, whatever its name says.
#include <cstdint>
#include <span>

enum class AudioContainer {
    unknown,     // perhaps MPEG audio (found by scanning for frames), perhaps nothing playable
    wave,        // RIFF WAVE
    aiff,        // AIFF or AIFF-C
    ogg_vorbis,  // Ogg holding Vorbis
    ogg_other,   // Ogg holding Opus, FLAC, Speex...
    flac,        // native FLAC
    mp4,         // ISO base media (M4A, MP4, 3GP; AAC or ALAC inside)
    asf,         // Windows Media (WMA)
    adts,        // raw AAC in ADTS frames
    ac3,         // Dolby Digital
    amr,         // AMR narrow- or wide-band
};

// The container whose signature the bytes start with.
AudioContainer sniff_container(std::span<const uint8_t> head);

// Whether the library's decoder for the container is slow to open: the codec framework's (the
// containers we do not decode ourselves) and Ogg Vorbis's (its codebooks built and its last page
// looked for first). WAVE, AIFF and MPEG audio (found among `unknown`) open at once.
bool opens_slowly(AudioContainer container);

// The file extension under which the container is usually found ("m4a"), for a codec framework that
// picks its handler by name; nullptr for `unknown`.
const wchar_t* container_extension(AudioContainer container);
