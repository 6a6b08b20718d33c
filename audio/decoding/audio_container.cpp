/*
 * Classifies a file by signatures at fixed offsets, tested in a fixed order where the first match
 * wins. Ogg is split into Vorbis and other codecs by the Vorbis stream's own checks.
 * opens_slowly() and container_extension() map the result to how the library opens it and to a
 * name that a codec framework picks its handler by.
 */
#include "audio/decoding/audio_container.h"

#include <cstring>

#include "audio/decoding/vorbis_stream.h"

namespace {

constexpr uint8_t kAsfHeaderGuid[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                        0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr size_t kBoxTypeOffset = 4;  // an MP4 file starts with a box: size (4), then its type

bool starts_with(std::span<const uint8_t> head, size_t at, const void* bytes, size_t n) {
    // The length check comes before memcmp, so a head too short for a signature never matches it.
    return head.size() >= at + n && std::memcmp(head.data() + at, bytes, n) == 0;
}

bool is_adts(std::span<const uint8_t> head) {
    // 12 sync bits, then MPEG version, and layer 0 (MPEG audio frames never have layer 0).
    return head.size() >= 7 && head[0] == 0xFF && (head[1] & 0xF6) == 0xF0;
}

}  // namespace

AudioContainer sniff_container(std::span<const uint8_t> head) {
    if (starts_with(head, 0, "RIFF", 4) && starts_with(head, 8, "WAVE", 4)) return AudioContainer::wave;
    if (starts_with(head, 0, "FORM", 4) && (starts_with(head, 8, "AIFF", 4) || starts_with(head, 8, "AIFC", 4)))
        return AudioContainer::aiff;
    if (is_ogg(head)) return is_ogg_vorbis(head) ? AudioContainer::ogg_vorbis : AudioContainer::ogg_other;
    if (starts_with(head, 0, "fLaC", 4)) return AudioContainer::flac;
    // The box size comes first and varies, so only the type at offset 4 is compared.
    if (starts_with(head, kBoxTypeOffset, "ftyp", 4)) return AudioContainer::mp4;
    if (starts_with(head, 0, kAsfHeaderGuid, sizeof kAsfHeaderGuid)) return AudioContainer::asf;
    if (starts_with(head, 0, "#!AMR", 5)) return AudioContainer::amr;
    // A two-byte sync word is a loose test, so only ADTS, looser still, is tried after it.
    if (starts_with(head, 0, "\x0B\x77", 2)) return AudioContainer::ac3;
    if (is_adts(head)) return AudioContainer::adts;
    return AudioContainer::unknown;
}

bool opens_slowly(AudioContainer container) {
    return container != AudioContainer::wave && container != AudioContainer::aiff && container != AudioContainer::unknown;
}

const wchar_t* container_extension(AudioContainer container) {
    switch (container) {
    case AudioContainer::wave: return L"wav";
    case AudioContainer::aiff: return L"aiff";
    case AudioContainer::ogg_vorbis:
    case AudioContainer::ogg_other: return L"ogg";
    case AudioContainer::flac: return L"flac";
    case AudioContainer::mp4: return L"m4a";
    case AudioContainer::asf: return L"wma";
    case AudioContainer::adts: return L"aac";
    case AudioContainer::ac3: return L"ac3";
    case AudioContainer::amr: return L"amr";
    case AudioContainer::unknown: break;
    }
    return nullptr;
}
