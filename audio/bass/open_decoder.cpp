#include "audio/bass/open_decoder.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

#include <cstring>
#include <vector>

#include "audio/bass/acm_decoder.h"
#include "audio/bass/bass_api.h"
#include "audio/bass/decoded_heads.h"
#include "audio/bass/mf_decoder.h"
#include "audio/bass/pcm_decoder.h"
#include "audio/bass/vorbis_decoder.h"
#include "audio/bass/warmed_heads.h"
#include "audio/decoding/aiff_parser.h"
#include "audio/decoding/audio_container.h"
#include "audio/decoding/id3_tags.h"
#include "audio/decoding/mp3_frames.h"
#include "audio/decoding/wav_parser.h"

namespace {

// Enough for the headers of nearly every file; a second, larger look covers junk before the first
// MP3 frame or long chunks ahead of a WAVE file's samples.
constexpr size_t kFirstLook = 16 * 1024;
constexpr size_t kSecondLook = 256 * 1024;
constexpr size_t kTailBytes = 512;
// The most a RIFF file can hold: its size field is 32 bits, after the 8 bytes of its own header.
constexpr uint64_t kLargestRiff = uint64_t{UINT32_MAX} + 8;

std::vector<uint8_t> read_bytes(ByteSource& source, uint64_t offset, size_t n) {
    std::vector<uint8_t> bytes(n);
    bytes.resize(source.read(offset, bytes.data(), n));
    return bytes;
}

DecoderChoice fail(int error) {
    DecoderChoice c;
    c.error = error;
    return c;
}

DecoderChoice open_wav(ByteSource& source, const WavLayout& layout) {
    DecoderChoice c;
    if (layout.format.coding != WavCoding::compressed) {
        c.decoder = std::make_unique<PcmDecoder>(source, pcm_layout(layout));
        return c;
    }
    uint64_t frames = wav_frame_count(layout);
    uint64_t blocks = layout.data_size / layout.format.block_align;
    uint64_t data = layout.data_offset;
    uint16_t block_align = layout.format.block_align;
    // Codec blocks decode independently (ADPCM, G.711, GSM): seek to the block that holds the frame.
    AcmSeeker seeker = [frames, blocks, data, block_align](uint64_t frame) -> std::optional<AcmSeekPoint> {
        if (frames == 0 || blocks == 0) return std::nullopt;
        uint64_t block = static_cast<uint64_t>(static_cast<double>(frame) / static_cast<double>(frames) * static_cast<double>(blocks));
        block = std::min(block, blocks - 1);
        uint64_t first = static_cast<uint64_t>(static_cast<double>(block) * static_cast<double>(frames) / static_cast<double>(blocks));
        if (first > frame) first = frame;
        return AcmSeekPoint{data + block * block_align, first};
    };
    c.decoder = AcmDecoder::open(source, layout.format.fmt_chunk, layout.data_offset,
                                 layout.data_offset + layout.data_size, frames, std::move(seeker));
    if (!c.decoder) c.error = BASS_ERROR_CODEC;
    return c;
}

std::vector<uint8_t> mp3_format(const Mp3FrameHeader& h) {
    MPEGLAYER3WAVEFORMAT f{};
    f.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    f.wfx.nChannels = static_cast<WORD>(h.channels);
    f.wfx.nSamplesPerSec = static_cast<DWORD>(h.sample_rate);
    f.wfx.nAvgBytesPerSec = static_cast<DWORD>(h.bitrate / 8);
    f.wfx.nBlockAlign = 1;
    f.wfx.wBitsPerSample = 0;
    f.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    f.wID = MPEGLAYER3_ID_MPEG;
    f.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    f.nBlockSize = static_cast<WORD>(h.samples_per_frame / 8 * h.bitrate / h.sample_rate);
    f.nFramesPerBlock = 1;
    f.nCodecDelay = 0;
    std::vector<uint8_t> bytes(sizeof f);
    std::memcpy(bytes.data(), &f, sizeof f);
    return bytes;
}

DecoderChoice open_mp3(ByteSource& source, const Mp3Stream& s) {
    DecoderChoice c;
    c.id3v2_bytes = s.id3v2_bytes;
    c.has_id3v1 = s.has_id3v1;
    ByteSource* from = &source;
    AcmSeeker seeker = [from, s](uint64_t frame) -> std::optional<AcmSeekPoint> {
        uint64_t per_frame = static_cast<uint64_t>(s.first.samples_per_frame);
        uint64_t index = frame / per_frame;
        if (index == 0) return AcmSeekPoint{s.audio_start, 0};
        // A constant-rate guess is a frame's exact start; step back a little all the same, so a
        // guess a byte late still finds its frame rather than the next one.
        uint64_t guess = mp3_seek_offset(s, index);
        uint64_t at = guess > s.audio_start + 8 ? guess - 8 : s.audio_start;
        std::vector<uint8_t> bytes = read_bytes(*from, at, 8192);
        auto found = find_frame(bytes, s.first);
        if (!found) return std::nullopt;
        return AcmSeekPoint{at + *found, index * per_frame};
    };
    uint64_t frames = mp3_sample_count(s);
    // A download still in progress ends where the data ends, not where its size said.
    uint64_t end = source.complete() ? s.audio_end : UINT64_MAX;
    c.decoder = AcmDecoder::open(source, mp3_format(s.first), s.audio_start, end, frames, std::move(seeker));
    if (!c.decoder) c.error = BASS_ERROR_CODEC;
    return c;
}

// Headers parsed from the first look at the file, or from a second, larger one when the first
// ended before the samples began.
template <typename Parse>
auto parse_headers(ByteSource& source, std::vector<uint8_t>& head, uint64_t file_size, Parse parse) {
    auto layout = parse(head, file_size);
    if (!layout && file_size > head.size()) {
        source.wait_for(kSecondLook);
        head = read_bytes(source, 0, kSecondLook);
        layout = parse(head, file_size);
    }
    return layout;
}

DecoderChoice open_by_framework(ByteSource& source, AudioContainer container, MediaFoundationStart when) {
    DecoderChoice c;
    c.decoder = MfDecoder::open(source, container_extension(container), when);
    if (!c.decoder) c.error = BASS_ERROR_FILEFORM;
    c.slow_to_open = true;
    return c;
}

DecoderChoice open_wave(ByteSource& source, std::vector<uint8_t>& head, MediaFoundationStart when) {
    // A download of unknown length holds what its data chunk says, not just what has arrived.
    uint64_t wav_size = source.size_known() ? source.size() : kLargestRiff;
    auto layout = parse_headers(source, head, wav_size, parse_wav);
    if (!layout) return fail(BASS_ERROR_FILEFORM);
    DecoderChoice c = open_wav(source, *layout);
    // A coding that no ACM codec takes may still be one the codec framework knows.
    if (!c.decoder) c = open_by_framework(source, AudioContainer::wave, when);
    return c;
}

DecoderChoice open_aiff(ByteSource& source, std::vector<uint8_t>& head, MediaFoundationStart when) {
    uint64_t aiff_size = source.size_known() ? source.size() : UINT64_MAX;
    auto layout = parse_headers(source, head, aiff_size, parse_aiff);
    if (!layout) return fail(BASS_ERROR_FILEFORM);
    if (layout->compressed) return open_by_framework(source, AudioContainer::aiff, when);
    DecoderChoice c;
    c.decoder = std::make_unique<PcmDecoder>(source, pcm_layout(*layout));
    return c;
}

DecoderChoice open_vorbis(ByteSource& source, MediaFoundationStart when) {
    DecoderChoice c;
    c.decoder = VorbisDecoder::open(source);
    if (!c.decoder) return open_by_framework(source, AudioContainer::ogg_vorbis, when);
    c.slow_to_open = true;
    return c;
}

// MPEG audio after any ID3v2 tags, or another container behind such tags; else whatever the codec
// framework makes of the bytes.
DecoderChoice open_tagged_or_unknown(ByteSource& source, uint64_t size, MediaFoundationStart when) {
    // ID3v2 tags may be long (pictures): walk them header by header rather than reading them.
    uint64_t tags = 0;
    for (;;) {
        std::vector<uint8_t> header = read_bytes(source, tags, 10);
        uint64_t n = id3v2_size(header);
        if (n == 0) break;
        tags += n;
    }
    if (tags >= size) return fail(BASS_ERROR_FILEFORM);
    AudioContainer behind_tags = sniff_container(read_bytes(source, tags, kFirstLook));
    if (behind_tags != AudioContainer::unknown) return open_by_framework(source, behind_tags, when);
    // A download's tail is not there yet: its trailing tags are not known.
    std::vector<uint8_t> tail;
    if (source.complete()) tail = read_bytes(source, size - std::min<uint64_t>(size, kTailBytes), kTailBytes);
    for (size_t look : {kFirstLook, kSecondLook}) {
        source.wait_for(tags + look);
        std::vector<uint8_t> audio = read_bytes(source, tags, look);
        if (auto s = scan_mp3(audio, tags, tail, size)) return open_mp3(source, *s);
        if (audio.size() < look) break;
    }
    return open_by_framework(source, AudioContainer::unknown, when);
}

}  // namespace

DecoderChoice open_decoder_by_content(ByteSource& source, MediaFoundationStart when) {
    source.wait_for(kFirstLook);
    uint64_t size = source.size();
    if (size == 0) return fail(BASS_ERROR_FILEFORM);
    std::vector<uint8_t> head = read_bytes(source, 0, kFirstLook);

    // By what the bytes are, never by the file's name: downloaded effects often carry the wrong one.
    switch (AudioContainer container = sniff_container(head)) {
    case AudioContainer::wave: return open_wave(source, head, when);
    case AudioContainer::aiff: return open_aiff(source, head, when);
    case AudioContainer::ogg_vorbis: return open_vorbis(source, when);
    case AudioContainer::unknown: return open_tagged_or_unknown(source, size, when);
    default: return open_by_framework(source, container, when);
    }
}

namespace {

// A head kept longer (a slow file played before) covers more than a warmed one.
std::shared_ptr<const DecodedHead> kept_head(const std::wstring& key) {
    if (std::shared_ptr<const DecodedHead> head = DecodedHeads::instance().find(key)) return head;
    return WarmedHeads::instance().find(key);
}

}  // namespace

bool head_kept(const std::wstring& identity) { return !identity.empty() && kept_head(identity) != nullptr; }

DecoderChoice open_decoder(ByteSource& source, OpenFor opener) {
    // A play wants the codec framework at once; background work waits for its own start.
    MediaFoundationStart framework = opener == OpenFor::play ? MediaFoundationStart::now : MediaFoundationStart::soon;
    std::wstring key = source.identity();
    if (!key.empty()) {
        if (std::shared_ptr<const DecodedHead> head = kept_head(key)) {
            DecoderChoice c;
            c.id3v2_bytes = head->id3v2_bytes;
            c.has_id3v1 = head->has_id3v1;
            ByteSource* from = &source;  // the channel keeps the source for as long as the decoder
            c.decoder = play_kept_head(std::move(head), [from, framework] { return open_decoder_by_content(*from, framework).decoder; });
            return c;
        }
    }
    DecoderChoice c = open_decoder_by_content(source, framework);
    if (c.decoder && c.slow_to_open && !key.empty()) {
        if (std::unique_ptr<ByteSource> copy = source.reopen())
            keep_head_later(std::move(copy), [](ByteSource& s) { return open_decoder_by_content(s, MediaFoundationStart::soon).decoder; },
                            opener == OpenFor::play ? HeadOrder::first : HeadOrder::last);
    }
    return c;
}
