/*
 * Decodes audio through Media Foundation's source reader into interleaved floats. A ByteSource is
 * wrapped in an MfByteStream and resolved into a media source, with a file extension as a hint. A
 * source reader over that source is asked for PCM on its first audio stream, and the channels,
 * rate and bit depth it settles on fix how each sample's bytes are converted. decode pulls samples
 * one at a time into a byte buffer; seek moves the reader in 100-ns ticks and then trims the first
 * packet back to the frame asked for.
 */
#include "audio/bass/mf_decoder.h"

#include <mfapi.h>
#include <mferror.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "audio/bass/mf_byte_stream.h"
#include "audio/bass/warm_up/warm_up_sounds.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10'000'000;  // the framework's time unit: 100 ns
constexpr UINT32 kMaxChannels = 32;
constexpr UINT32 kMaxSampleRate = 768000;
// Reads that bring neither audio nor the end (stream ticks, format notices) before we give up.
constexpr int kMaxEmptyReads = 64;
constexpr DWORD kAudio = static_cast<DWORD>(MF_SOURCE_READER_FIRST_AUDIO_STREAM);

// Maps the bit depth the reader chose to a sample coding; any other depth makes read_format fail.
std::optional<SampleCoding> coding_for_bits(UINT32 bits) {
    switch (bits) {
    case 8: return SampleCoding::uint8;
    case 16: return SampleCoding::int16;
    case 24: return SampleCoding::int24;
    case 32: return SampleCoding::int32;
    default: return std::nullopt;
    }
}

ComPtr<IMFMediaSource> create_media_source(const MediaFoundation& mf, ByteSource& source, const wchar_t* extension) {
    ComPtr<IMFSourceResolver> resolver;
    if (FAILED(mf.create_source_resolver(resolver.put()))) return {};
    ComPtr<IMFByteStream> stream;
    *stream.put() = new MfByteStream(source, mf);
    // A name such as "audio.m4a" only hints at the handler; the flag below lets the resolver try
    // others when the bytes do not match.
    std::wstring name = extension ? std::wstring(L"audio.") + extension : std::wstring();
    MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
    ComPtr<IUnknown> object;
    DWORD flags = MF_RESOLUTION_MEDIASOURCE | MF_RESOLUTION_READ |
                  MF_RESOLUTION_CONTENT_DOES_NOT_HAVE_TO_MATCH_EXTENSION_OR_MIME_TYPE;
    if (FAILED(resolver->CreateObjectFromByteStream(stream.get(), extension ? name.c_str() : nullptr, flags, nullptr,
                                                    &type, object.put())))
        return {};
    ComPtr<IMFMediaSource> media_source;
    if (FAILED(object->QueryInterface(IID_IMFMediaSource, media_source.put_void()))) return {};
    return media_source;
}

}  // namespace

std::unique_ptr<MfDecoder> MfDecoder::open(ByteSource& source, const wchar_t* extension, MediaFoundationStart when) {
    const MediaFoundation* mf = media_foundation(when);
    return mf ? open_with(*mf, source, extension) : nullptr;
}

std::unique_ptr<MfDecoder> MfDecoder::open_with(const MediaFoundation& mf, ByteSource& source, const wchar_t* extension) {
    std::unique_ptr<MfDecoder> d(new MfDecoder());
    d->media_source_ = create_media_source(mf, source, extension);
    if (!d->media_source_) return nullptr;
    if (FAILED(mf.create_reader_from_media_source(d->media_source_.get(), nullptr, d->reader_.put()))) return nullptr;
    if (!d->choose_pcm_output(mf) || !d->read_format()) return nullptr;

    PROPVARIANT duration;
    PropVariantInit(&duration);
    if (SUCCEEDED(d->reader_->GetPresentationAttribute(static_cast<DWORD>(MF_SOURCE_READER_MEDIASOURCE), MF_PD_DURATION, &duration)) &&
        duration.vt == VT_UI8)
        d->frame_count_ = duration.uhVal.QuadPart * d->sample_rate_ / kTicksPerSecond;
    PropVariantClear(&duration);
    return d;
}

MfDecoder::~MfDecoder() {
    reader_.reset();
    // The source holds our byte stream, which reads the ByteSource: done with it before that goes.
    if (media_source_) media_source_->Shutdown();
}

bool MfDecoder::choose_pcm_output(const MediaFoundation& mf) {
    // Every stream is deselected first, whether or not that succeeds, so only the first audio
    // stream is decoded.
    reader_->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE);
    if (FAILED(reader_->SetStreamSelection(kAudio, TRUE))) return false;
    ComPtr<IMFMediaType> pcm;
    // A type naming only audio and PCM leaves channels, rate and bit depth to the reader;
    // read_format reads back what it chose.
    if (FAILED(mf.create_media_type(pcm.put()))) return false;
    pcm->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
    pcm->SetGUID(MF_MT_SUBTYPE, MFAudioFormat_PCM);
    return SUCCEEDED(reader_->SetCurrentMediaType(kAudio, nullptr, pcm.get()));
}

bool MfDecoder::read_format() {
    ComPtr<IMFMediaType> type;
    if (FAILED(reader_->GetCurrentMediaType(kAudio, type.put()))) return false;
    UINT32 channels = 0, rate = 0, bits = 0;
    type->GetUINT32(MF_MT_AUDIO_NUM_CHANNELS, &channels);
    type->GetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, &rate);
    type->GetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, &bits);
    std::optional<SampleCoding> coding = coding_for_bits(bits);
    if (!coding || channels == 0 || channels > kMaxChannels || rate == 0 || rate > kMaxSampleRate) return false;
    // The format is fixed for the stream's life: a change midway ends it.
    if (channels_ != 0 && (static_cast<UINT32>(channels_) != channels || sample_rate_ != rate)) return false;
    channels_ = static_cast<int>(channels);
    sample_rate_ = rate;
    coding_ = *coding;
    block_align_ = sample_bytes(coding_) * channels;
    return true;
}

bool MfDecoder::read_sample() {
    for (int empty = 0; empty < kMaxEmptyReads; ++empty) {
        DWORD flags = 0;
        LONGLONG time = 0;
        ComPtr<IMFSample> sample;
        if (FAILED(reader_->ReadSample(kAudio, 0, nullptr, &flags, &time, sample.put()))) return false;
        if (flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED && !read_format()) return false;
        if (flags & (MF_SOURCE_READERF_ENDOFSTREAM | MF_SOURCE_READERF_ERROR)) return false;
        // No sample and no end, such as a stream tick; it counts against kMaxEmptyReads.
        if (!sample) continue;
        ComPtr<IMFMediaBuffer> buffer;
        if (FAILED(sample->ConvertToContiguousBuffer(buffer.put()))) return false;
        BYTE* bytes = nullptr;
        DWORD length = 0;
        if (FAILED(buffer->Lock(&bytes, nullptr, &length))) return false;
        // Only whole frames are kept: with 6-byte frames, 1000 bytes become 996.
        pcm_.assign(bytes, bytes + length - length % block_align_);
        buffer->Unlock();
        pcm_pos_ = 0;
        if (skipping_) {
            // A seek lands on a packet at or before the frame asked for: drop up to that frame.
            uint64_t at = static_cast<uint64_t>(std::max<LONGLONG>(time, 0)) * sample_rate_ / kTicksPerSecond;
            uint64_t drop = skip_to_ > at ? (skip_to_ - at) * block_align_ : 0;
            pcm_pos_ = static_cast<size_t>(std::min<uint64_t>(drop, pcm_.size()));
            if (pcm_pos_ < pcm_.size()) skipping_ = false;
        }
        if (pcm_pos_ < pcm_.size()) return true;
    }
    return false;
}

size_t MfDecoder::decode(float* out, size_t max_frames) {
    size_t done = 0;
    while (done < max_frames && !ended_) {
        if (pcm_pos_ >= pcm_.size() && !read_sample()) {
            ended_ = true;
            // The length becomes the frames actually returned, replacing the estimate from the
            // duration.
            frame_count_ = next_frame_;
            break;
        }
        // Frames left in the buffer, capped by the room left in out: 1000 bytes at position 400
        // with 4-byte frames leave 150.
        size_t n = std::min((pcm_.size() - pcm_pos_) / block_align_, max_frames - done);
        samples_to_float(pcm_.data() + pcm_pos_, coding_, n * static_cast<size_t>(channels_),
                         out + done * static_cast<size_t>(channels_));
        pcm_pos_ += n * block_align_;
        done += n;
        next_frame_ += n;
    }
    return done;
}

bool MfDecoder::seek(uint64_t frame) {
    PROPVARIANT at;
    PropVariantInit(&at);
    at.vt = VT_I8;
    // Frames become 100-ns ticks: frame 44100 at 44100 Hz is 10,000,000. GUID_NULL selects that
    // time format, and sample_rate_ is nonzero because read_format rejects a zero rate.
    at.hVal.QuadPart = static_cast<LONGLONG>(frame * kTicksPerSecond / sample_rate_);
    if (FAILED(reader_->SetCurrentPosition(GUID_NULL, at))) return false;
    pcm_.clear();
    pcm_pos_ = 0;
    skip_to_ = frame;
    // Frame 0 is where the first packet starts, so nothing needs dropping there.
    skipping_ = frame > 0;
    next_frame_ = frame;
    ended_ = false;
    return true;
}

void warm_up_media_foundation(const MediaFoundation& mf) {
    HMODULE self = nullptr;
    // Finds the module that holds this function, where the resources live, without taking a
    // reference that would need freeing.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&warm_up_media_foundation), &self);
    const std::pair<int, const wchar_t*> sounds[] = {{IDR_WARM_UP_M4A, L"m4a"}, {IDR_WARM_UP_FLAC, L"flac"}};
    for (const auto& [id, extension] : sounds) {
        HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), RT_RCDATA);
        HGLOBAL loaded = found ? LoadResource(self, found) : nullptr;
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes) continue;
        MemorySource source(static_cast<const uint8_t*>(bytes), SizeofResource(self, found));
        // The decoder is declared after source and so is destroyed first, which shuts the
        // framework's media source down while the bytes still exist.
        if (auto d = MfDecoder::open_with(mf, source, extension)) {
            std::vector<float> frames(4096 * static_cast<size_t>(d->channels()));
            // Decodes to the end in 4096-frame chunks and discards the audio; only loading and
            // running the decoders matters.
            while (d->decode(frames.data(), 4096) > 0) {
            }
        }
    }
}
