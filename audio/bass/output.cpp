/*
 * Opens one WASAPI endpoint as a shared-mode, event-driven render stream and feeds it float mixes.
 * open tries several candidate formats in turn and initialises the first one the engine accepts
 * exactly, with a buffer of three device periods. It then derives the period and buffer sizes in
 * frames. The queue target starts at two periods; note_take can lower it once 32 takes have been
 * watched, grow_queue raises it one period at a time, and set_queue_ms can fix it while the
 * learned value is still tracked. write copies or converts each mix into the sample type that was
 * opened.
 */
#include "audio/bass/output.h"

#include <mmreg.h>

#include <algorithm>
#include <vector>

#include "audio/decoding/pcm_samples.h"

namespace {

constexpr REFERENCE_TIME kHundredNsPerMs = 10000;
constexpr REFERENCE_TIME kHundredNsPerSecond = 10000000;
// The device's buffer holds the queue and the periods the engine may be late by.
constexpr REFERENCE_TIME kBufferPeriods = 3;
// A queue safe on any engine seen, kept until the engine's takes have been watched this often.
constexpr uint32_t kFirstQueuePeriods = 2;
// How many note_take calls are recorded before needed_frames_ is recomputed; later calls are
// ignored.
constexpr uint32_t kTakesToLearn = 32;

// For example, 48000 Hz stereo gives nBlockAlign 4 and nAvgBytesPerSec 192000. cbSize stays 0, so
// a candidate copy is exactly sizeof(WAVEFORMATEX).
WAVEFORMATEX pcm16(uint32_t rate, int channels) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<WORD>(channels);
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = static_cast<WORD>(2 * channels);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// WAVE_FORMAT_EXTENSIBLE names its coding by a GUID built from the plain format tag.
bool extensible_is(const WAVEFORMATEX* f, WORD tag) {
    // The extensible fields need 22 bytes past the header; with fewer, SubFormat would be read
    // beyond the copied bytes.
    if (f->wFormatTag != WAVE_FORMAT_EXTENSIBLE || f->cbSize < 22) return false;
    GUID expected = {tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    return reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(f)->SubFormat == expected;
}

bool is_float32(const WAVEFORMATEX* f) {
    if (f->wBitsPerSample != 32) return false;
    if (f->wFormatTag == WAVE_FORMAT_IEEE_FLOAT) return true;
    return extensible_is(f, WAVE_FORMAT_IEEE_FLOAT);
}

bool is_int16(const WAVEFORMATEX* f) {
    if (f->wBitsPerSample != 16) return false;
    if (f->wFormatTag == WAVE_FORMAT_PCM) return true;
    return extensible_is(f, WAVE_FORMAT_PCM);
}

}  // namespace

std::unique_ptr<Output> Output::open(IMMDeviceEnumerator* enumerator, const std::wstring& id, uint32_t rate) {
    ComPtr<IMMDevice> device;
    if (!enumerator || FAILED(enumerator->GetDevice(id.c_str(), device.put()))) return nullptr;
    auto out = std::unique_ptr<Output>(new Output());
    out->id_ = id;
    out->asked_rate_ = rate;
    // Returning nullptr here or later frees the partly built Output through its unique_ptr.
    if (FAILED(device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, out->client_.put_void()))) return nullptr;

    WAVEFORMATEX* mix = nullptr;
    if (FAILED(out->client_->GetMixFormat(&mix)) || !mix) return nullptr;
    // Copies the header together with its cbSize extra bytes before the system's block is freed,
    // because it is used again as a candidate.
    std::vector<uint8_t> mix_bytes(reinterpret_cast<uint8_t*>(mix), reinterpret_cast<uint8_t*>(mix) + sizeof(WAVEFORMATEX) + mix->cbSize);
    CoTaskMemFree(mix);
    const auto* mix_format = reinterpret_cast<const WAVEFORMATEX*>(mix_bytes.data());

    // 16-bit at the rate asked for keeps what was decoded as it was; the system mixes it as it must.
    std::vector<std::vector<uint8_t>> candidates;
    auto add = [&](const WAVEFORMATEX& f) {
        const auto* p = reinterpret_cast<const uint8_t*>(&f);
        candidates.emplace_back(p, p + sizeof(WAVEFORMATEX) + f.cbSize);
    };
    // With rate 0 this is skipped, so the device's own rate and channels are tried first.
    if (rate) add(pcm16(rate, 2));
    add(pcm16(mix_format->nSamplesPerSec, mix_format->nChannels));
    // The mix format itself is tried only when write can produce it (float32 copied, int16
    // converted); any other mix format is never offered.
    if (is_float32(mix_format) || is_int16(mix_format)) candidates.push_back(mix_bytes);

    // The shared-mode engine takes a period at a time: its default period (10 ms on common devices
    // and under Wine), which the device wakes us at.
    REFERENCE_TIME period = 0, minimum = 0;
    out->client_->GetDevicePeriod(&period, &minimum);
    // A failed GetDevicePeriod leaves period at 0, which is replaced by 10 ms (100000 units); a 10
    // ms period asks for a 30 ms buffer.
    if (period <= 0) period = 10 * kHundredNsPerMs;
    REFERENCE_TIME buffer = kBufferPeriods * period;

    bool opened = false;
    for (const auto& bytes : candidates) {
        const auto* f = reinterpret_cast<const WAVEFORMATEX*>(bytes.data());
        WAVEFORMATEX* closest = nullptr;
        // Only S_OK counts. S_FALSE, which offers a closest match, is skipped, and that match is
        // freed either way.
        HRESULT supported = out->client_->IsFormatSupported(AUDCLNT_SHAREMODE_SHARED, f, &closest);
        if (closest) CoTaskMemFree(closest);
        if (supported != S_OK) continue;
        if (FAILED(out->client_->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_NOPERSIST,
                                            buffer, 0, f, nullptr)))
            continue;
        out->format_.channels = f->nChannels;
        out->format_.sample_rate = f->nSamplesPerSec;
        out->float_samples_ = is_float32(f);
        opened = true;
        break;
    }
    if (!opened) return nullptr;

    out->event_ = UniqueKernelHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!out->event_ || FAILED(out->client_->SetEventHandle(out->event_.get())) ||
        FAILED(out->client_->GetBufferSize(&out->buffer_frames_)) ||
        FAILED(out->client_->GetService(__uuidof(IAudioRenderClient), out->render_.put_void())))
        return nullptr;
    // For example, 48000 Hz with a 100000-unit period gives 48000 * 100000 / 10^7 = 480 frames.
    uint64_t period_frames = uint64_t{out->format_.sample_rate} * static_cast<uint64_t>(period) / kHundredNsPerSecond;
    // The lower bound of 1 keeps note_take from dividing by zero.
    out->period_frames_ = static_cast<uint32_t>(std::clamp<uint64_t>(period_frames, 1, out->buffer_frames_));
    out->needed_frames_ = std::min(kFirstQueuePeriods * out->period_frames_, out->buffer_frames_);
    // With 0, target_frames_ takes needed_frames_, i.e. two periods capped at the buffer.
    out->set_queue_ms(0);
    return out;
}

void Output::set_queue_ms(uint32_t ms) {
    fixed_ = ms != 0;
    // For example, 5 ms at 48000 Hz is 240 frames, raised to a 480-frame period; the result is
    // then capped at buffer_frames_.
    uint64_t queue = fixed_ ? std::max<uint64_t>(uint64_t{format_.sample_rate} * ms / 1000, period_frames_) : needed_frames_;
    target_frames_ = static_cast<uint32_t>(std::min<uint64_t>(queue, buffer_frames_));
}

void Output::note_take(uint32_t frames) {
    if (takes_seen_ >= kTakesToLearn) return;
    largest_take_ = std::max(largest_take_, frames);
    if (++takes_seen_ < kTakesToLearn) return;
    // Rounds the largest take up to whole periods: 500 frames with a 480-frame period gives (500 +
    // 479) / 480 = 2, so 960 frames.
    uint32_t periods = std::max<uint32_t>(1, (largest_take_ + period_frames_ - 1) / period_frames_);
    needed_frames_ = std::min(needed_frames_, periods * period_frames_);
    // A fixed queue is left alone, but needed_frames_ is still learned for a later
    // set_queue_ms(0).
    if (!fixed_) target_frames_ = needed_frames_;
}

void Output::grow_queue() {
    // The growth is kept until the Output is closed; only the 32nd take can bring it down again.
    needed_frames_ = std::min(needed_frames_ + period_frames_, buffer_frames_);
    if (!fixed_) target_frames_ = needed_frames_;
}

std::optional<uint32_t> Output::padding() {
    UINT32 queued = 0;
    if (FAILED(client_->GetCurrentPadding(&queued))) return std::nullopt;
    return queued;
}

bool Output::write(const float* mix, uint32_t frames) {
    BYTE* data = nullptr;
    // GetBuffer fails when `frames` exceeds the free space, so callers ask for no more than
    // buffer_frames_ minus padding().
    if (FAILED(render_->GetBuffer(frames, &data))) return false;
    size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(format_.channels);
    if (float_samples_) std::copy(mix, mix + samples, reinterpret_cast<float*>(data));
    else float_to_int16(mix, samples, reinterpret_cast<int16_t*>(data));
    return SUCCEEDED(render_->ReleaseBuffer(frames, 0));
}

bool Output::start() {
    // After a successful Start, later calls return true without calling it again; a failed Start
    // is retried on the next call.
    if (!started_) started_ = SUCCEEDED(client_->Start());
    return started_;
}

void Output::stop() {
    // Reset is valid only on a stopped stream, so it has to follow Stop; clearing started_ lets
    // start() call Start again.
    client_->Stop();
    client_->Reset();
    started_ = false;
}
