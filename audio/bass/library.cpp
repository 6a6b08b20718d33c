#include "audio/bass/library.h"

#include <utility>

#include "audio/bass/acm_codecs.h"
#include "audio/bass/decoded_heads.h"
#include "audio/bass/media_foundation.h"
#include "audio/bass/open_decoder.h"
#include "audio/bass/srw_hold.h"
#include "audio/bass/warmed_heads.h"
#include "core/text/utf16.h"

namespace {

thread_local int t_error = BASS_OK;

constexpr QWORD kError = static_cast<QWORD>(-1);
// A new stream's first block: beyond the device's queue, what the device takes before the decoding
// thread has caught up, and the interpolation's look-ahead.
constexpr uint64_t kPeriodsBeforeDecoding = 2;
constexpr uint32_t kLookaheadMs = 5;

}  // namespace

void set_error(int code) { t_error = code; }
int last_error() { return t_error; }

Library& Library::instance() {
    // Never destroyed: the device thread may still run while the process exits.
    static Library* library = [] {
        // Slow to start: begun in the background, so that no play waits for it.
        start_media_foundation(MediaFoundationStart::soon);
        return new Library();
    }();
    return *library;
}

bool Library::initialized() {
    SharedHold hold(lock_);
    return initialized_;
}

bool Library::ensure_endpoints() { return endpoints_.start(); }

void Library::refresh_devices() {
    if (!ensure_endpoints()) return;
    std::vector<Endpoint> current = endpoints_.list();
    ExclusiveHold hold(lock_);
    devices_.update(current);
}

bool Library::device_info(DWORD device, BASS_DEVICEINFO* info) {
    if (!info) {
        set_error(BASS_ERROR_ILLPARAM);
        return false;
    }
    bool fresh;
    {
        SharedHold hold(lock_);
        fresh = devices_.listed();
    }
    // Only the first call, or one after the system reported a change, asks the system.
    if (!fresh || endpoints_.changed()) thread_.run([this] { refresh_devices(); });

    SharedHold hold(lock_);
    const DeviceNumbers::Entry* entry = devices_.at(device);
    if (!entry || !entry->present) {
        set_error(BASS_ERROR_DEVICE);
        return false;
    }
    const DeviceNumbers::Entry& d = *entry;
    info->name = d.name.c_str();
    info->driver = d.driver.c_str();
    info->flags = BASS_DEVICE_ENABLED | (d.is_default ? BASS_DEVICE_DEFAULT : 0) |
                  (initialized_ && d.id == device_id_ ? BASS_DEVICE_INIT : 0) | (d.id == monitor_id_ ? BASS_DEVICE_MONITOR : 0);
    set_error(BASS_OK);
    return true;
}

bool Library::run_for_device(int device, const std::function<int()>& body) {
    if (device == 0 || device < -1) {
        set_error(BASS_ERROR_DEVICE);
        return false;
    }
    int error = BASS_ERROR_UNKNOWN;
    thread_.run([&] { error = ensure_endpoints() ? body() : BASS_ERROR_DRIVER; });
    set_error(error);
    return error == BASS_OK;
}

bool Library::reuse_output(int device, DWORD rate) {
    if (device < 1) return false;  // the default device may have moved: the device thread asks
    ExclusiveHold hold(lock_);
    // The endpoints are watched from the first init on, which made the output.
    if (initialized_ || !output_ || !devices_.listed() || endpoints_.changed() || output_->asked_rate() != rate) return false;
    const DeviceNumbers::Entry* entry = devices_.at(static_cast<size_t>(device));
    if (!entry || !entry->present || entry->id != output_->id()) return false;
    // The device thread still watches the output's event: nothing of its own changes.
    output_->set_queue_ms(queue_ms_);
    initialized_ = true;
    device_id_ = entry->id;
    format_ = output_->format();
    limiter_ = Limiter();
    limiter_.set_rate(format_.sample_rate);
    ++generation_;
    device_written_ = device_played_ = 0;
    return true;
}

bool Library::init(int device, DWORD rate) {
    // A click frees and initialises the library again before every effect: the same device, again.
    if (reuse_output(device, rate)) {
        set_error(BASS_OK);
        return true;
    }
    return run_for_device(device, [&] {
        std::wstring default_id = endpoints_.default_id(), id = default_id;
        if (device != -1) {
            if (!devices_.listed() || endpoints_.changed()) refresh_devices();
            // A number names the endpoint it was given to; one that has gone plays on the default.
            SharedHold hold(lock_);
            id = devices_.endpoint_for(static_cast<size_t>(device), default_id);
        }
        if (id.empty()) return BASS_ERROR_DEVICE;
        ExclusiveHold hold(lock_);
        if (initialized_) return BASS_ERROR_ALREADY;
        stop_if_pending();
        // The device kept open since the last free serves again when nothing about it changed.
        if (!output_ || output_->id() != id || output_->asked_rate() != rate) {
            output_.reset();
            output_ = Output::open(endpoints_.enumerator(), id, rate);
            // Gone between the listing and now: the default device plays instead.
            if (!output_ && id != default_id && !default_id.empty()) {
                id = default_id;
                output_ = Output::open(endpoints_.enumerator(), id, rate);
            }
        }
        if (!output_) {
            thread_.watch(nullptr, {});
            return BASS_ERROR_DRIVER;
        }
        output_->set_queue_ms(queue_ms_);
        thread_.watch(output_->event(), [this] { render(); });
        // Made now, with the device, rather than by a play's first close.
        closing_.start();
        initialized_ = true;
        device_id_ = id;
        format_ = output_->format();
        limiter_ = Limiter();
        limiter_.set_rate(format_.sample_rate);
        ++generation_;
        device_written_ = device_played_ = 0;
        return BASS_OK;
    });
}

void Library::stop_if_pending() {
    // An output that stopped at the end of its last stream holds nothing: stopping it again would
    // only cost the next play its time.
    if (stop_pending_ && output_ && output_->started()) output_->stop();
    stop_pending_ = false;
}

bool Library::free() {
    if (!initialized()) {
        // Freed already, perhaps with the device kept: what that left to close is closed now, and
        // no head is decoded any more.
        if (!keep_device()) {
            std::vector<std::shared_ptr<Channel>> released;
            {
                ExclusiveHold hold(lock_);
                released.swap(released_);
            }
            released.clear();
            closing_.wait_until_closed();
            stop_keeping_heads();
            WarmedHeads::instance().stop_and_run([] {});
            settle_media_foundation();
        }
        set_error(BASS_ERROR_INIT);
        return false;
    }
    std::vector<std::shared_ptr<Channel>> dying;
    bool quick = false;
    {
        ExclusiveHold hold(lock_);
        // With the device kept and no monitor, what the device thread has to do (stop the output)
        // can follow without the caller waiting for it: the next render or init does it first.
        quick = keep_device_ && !monitor_;
        if (quick) {
            for (auto& [handle, c] : channels_) dying.push_back(std::move(c));
            channels_.clear();
            initialized_ = false;
            device_id_.clear();
            device_written_ = device_played_ = 0;
            stop_pending_ = true;
        }
    }
    if (quick) {
        decoding_.remove(dying, false);
        std::vector<std::shared_ptr<Channel>> older;
        {
            ExclusiveHold hold(lock_);
            older = std::exchange(released_, std::move(dying));
        }
        // Closed once the device thread next wakes: the caller (a click) does not wait for a wake.
        closing_.hand_over(std::move(older));
        // A started output wakes the device thread within a period, which stops it (render).
        set_error(BASS_OK);
        return true;
    }
    thread_.run([this, &dying] {
        {
            ExclusiveHold hold(lock_);
            for (auto& [handle, c] : channels_) dying.push_back(std::move(c));
            channels_.clear();
            for (auto& c : released_) dying.push_back(std::move(c));
            released_.clear();
            drop_monitor();
            stop_pending_ = true;
            stop_if_pending();
            if (!keep_device_) {
                output_.reset();
                thread_.watch(nullptr, {});
            }
            initialized_ = false;
            device_id_.clear();
            device_written_ = device_played_ = 0;
        }
        // Codecs are forgotten only once no stream of theirs is left on the decoding thread.
        decoding_.remove(dying, !keep_device_);
        dying.clear();  // closes files, codecs and downloads outside the lock
        // Nothing kept: every stream closed before this returns (the process may end next).
        if (!keep_device_) closing_.wait_until_closed();
        // Nothing kept: no head is decoded any more either (the codecs go, the process may end).
        if (!keep_device_) {
            stop_keeping_heads();
            WarmedHeads::instance().stop_and_run(forget_acm_drivers);
            settle_media_foundation();
        }
    });
    set_error(BASS_OK);
    return true;
}

bool Library::monitor_init(int device) {
    return run_for_device(device, [&] {
        if (!devices_.listed() || endpoints_.changed()) refresh_devices();
        std::wstring id;
        DeviceFormat format;
        {
            SharedHold hold(lock_);
            if (!initialized_ || !output_) return BASS_ERROR_INIT;
            // A monitor that has gone stays gone: it does not fall back to another device.
            const DeviceNumbers::Entry* entry = device == -1 ? nullptr : devices_.at(static_cast<size_t>(device));
            id = device == -1 ? endpoints_.default_id() : entry && entry->present ? entry->id : std::wstring();
            if (id.empty()) return BASS_ERROR_DEVICE;
            if (id == device_id_ || id == monitor_id_) return BASS_ERROR_ALREADY;
            format = format_;
        }
        auto opened = MonitorOutput::open(endpoints_.enumerator(), id, format);
        if (!opened) return BASS_ERROR_DRIVER;
        ExclusiveHold hold(lock_);
        drop_monitor();
        monitor_ = std::move(opened);
        monitor_id_ = id;
        thread_.watch(monitor_->event(), [this] { feed_monitor(); }, DeviceThread::Feed::monitor);
        return BASS_OK;
    });
}

bool Library::monitor_free() {
    bool had = false;
    thread_.run([&] {
        ExclusiveHold hold(lock_);
        had = monitor_ != nullptr;
        drop_monitor();
    });
    set_error(had ? BASS_OK : BASS_ERROR_NOTAVAIL);
    return had;
}

uint32_t Library::queue_target() const {
    // The system takes a second device's audio in its own rhythm, which need not be the main
    // output's: one period more on both keeps the two in step when the monitor's turn comes late.
    uint32_t target = output_->target_frames() + (monitor_ ? output_->period_frames() : 0);
    return std::min(target, output_->buffer_frames());
}

void Library::drop_monitor() {
    if (monitor_) monitor_->stop();
    monitor_.reset();
    monitor_id_.clear();
    thread_.watch(nullptr, {}, DeviceThread::Feed::monitor);
}

void Library::feed_monitor() {
    ExclusiveHold hold(lock_);
    // Unplugged, or its driver restarted: the main output plays on alone.
    if (monitor_ && !monitor_->feed()) drop_monitor();
}

void Library::set_monitor_level(float level) {
    ExclusiveHold hold(lock_);
    monitor_level_ = level;
}

bool Library::info(BASS_INFO* info) {
    ExclusiveHold hold(lock_);
    if (!info) {
        set_error(BASS_ERROR_ILLPARAM);
        return false;
    }
    if (!initialized_ || !output_) {
        set_error(BASS_ERROR_INIT);
        return false;
    }
    info->freq = format_.sample_rate;
    info->chans = static_cast<DWORD>(format_.channels);
    info->queue_ms = static_cast<DWORD>(uint64_t{queue_target()} * 1000 / format_.sample_rate);
    info->underruns = underruns_;
    set_error(BASS_OK);
    return true;
}

bool Library::keep_device() {
    SharedHold hold(lock_);
    return keep_device_;
}

void Library::set_keep_device(bool keep) {
    ExclusiveHold hold(lock_);
    keep_device_ = keep;
}

void Library::set_queue_ms(DWORD ms) {
    ExclusiveHold hold(lock_);
    queue_ms_ = ms;
}

std::shared_ptr<Channel> Library::find(HSTREAM handle, uint64_t* device_played) {
    SharedHold hold(lock_);
    auto it = channels_.find(handle);
    if (it == channels_.end()) {
        set_error(BASS_ERROR_HANDLE);
        return nullptr;
    }
    if (device_played) *device_played = device_played_;
    return it->second;
}

HSTREAM Library::create_stream(std::unique_ptr<ByteSource> source, DWORD flags) {
    uint32_t generation, first_block_ms;
    DeviceFormat format;
    {
        SharedHold hold(lock_);
        if (!initialized_ || !output_) {
            set_error(BASS_ERROR_INIT);
            return 0;
        }
        generation = generation_;
        format = format_;
        // The device's whole queue, the periods that pass before the decoding thread (which the
        // device thread wakes at its next period) has topped the ring up, and a little over for the
        // interpolation's look-ahead.
        uint64_t frames = uint64_t{queue_target()} + kPeriodsBeforeDecoding * uint64_t{output_->period_frames()};
        first_block_ms = static_cast<uint32_t>(frames * 1000 / format.sample_rate) + kLookaheadMs;
    }
    DecoderChoice choice = open_decoder(*source, OpenFor::play);
    if (!choice.decoder) {
        set_error(choice.error);
        return 0;
    }
    auto channel = std::make_shared<Channel>(std::move(source), std::move(choice.decoder), choice.id3v2_bytes, choice.has_id3v1);
    channel->set_loop((flags & BASS_SAMPLE_LOOP) != 0);
    channel->decode_ahead(format, first_block_ms);

    HSTREAM handle = 0;
    {
        ExclusiveHold hold(lock_);
        if (generation_ == generation && initialized_) {
            handle = next_handle_++;
            if (next_handle_ == 0) next_handle_ = 0x10000;
            channels_[handle] = channel;
        }
    }
    if (!handle) {
        set_error(BASS_ERROR_INIT);
        return 0;  // `channel` goes now that the lock has been released
    }
    decoding_.add(std::move(channel));
    set_error(BASS_OK);
    return handle;
}

bool Library::stream_free(HSTREAM handle) {
    std::shared_ptr<Channel> dying;
    {
        ExclusiveHold hold(lock_);
        auto it = channels_.find(handle);
        if (it == channels_.end()) {
            set_error(BASS_ERROR_HANDLE);
            return false;
        }
        dying = std::move(it->second);
        channels_.erase(it);
    }
    decoding_.remove({dying}, false);
    set_error(BASS_OK);
    return true;
}

bool Library::play(HSTREAM handle, bool restart) {
    {
        std::shared_ptr<Channel> c = find(handle);
        if (!c) return false;
        ExclusiveHold use(c->lock());
        c->play(restart);  // a restart decodes its first block here, outside the library's lock
    }
    // Returns once the stream's first block (decoded ahead) is on the device; the rest is decoded
    // after that, so that the decoding does not delay the first block. The block is handed over from
    // here, under the lock, rather than by the device thread: waking it and waiting for it would cost
    // two thread switches. A monitor (which the device thread alone may drop) or a device gone (which
    // it alone stops watching) leaves the feeding to it.
    // Neither the decoding thread nor the closing thread is woken from here: the device thread's next
    // period wakes them (the first block holds enough for that), so that the caller does not wait
    // for either.
    bool handed = false;
    std::vector<std::shared_ptr<Channel>> released;
    {
        ExclusiveHold hold(lock_);
        handed = !monitor_ && feed(Feeder::player);
        // What the last free left is closed now that this stream's first block is out.
        released.swap(released_);
    }
    if (!handed) thread_.run([this] { render(); });
    closing_.hand_over(std::move(released));
    set_error(BASS_OK);
    return true;
}

namespace {

// The channels render may use this time: those nobody else is using (repositioning, reading a tag).
// The others are left out for one device period rather than waited for.
class ChannelsAtHand {
public:
    explicit ChannelsAtHand(const std::map<HSTREAM, std::shared_ptr<Channel>>& channels) {
        for (const auto& [handle, c] : channels) {
            if (TryAcquireSRWLockExclusive(&c->lock())) {
                held_.push_back(c.get());
                handles_.push_back(handle);
            } else {
                busy_ = true;
            }
        }
    }
    ~ChannelsAtHand() {
        for (Channel* c : held_) ReleaseSRWLockExclusive(&c->lock());
    }
    // Tells those that stopped by themselves since the last time.
    void report_stops() {
        for (size_t i = 0; i < held_.size(); ++i) held_[i]->report_stop(handles_[i]);
    }
    ChannelsAtHand(const ChannelsAtHand&) = delete;
    ChannelsAtHand& operator=(const ChannelsAtHand&) = delete;

    const std::vector<Channel*>& held() const { return held_; }
    bool busy() const { return busy_; }  // some were in use: they may be playing

private:
    std::vector<Channel*> held_;
    std::vector<HSTREAM> handles_;
    bool busy_ = false;
};

}  // namespace

bool Library::device_starved(uint32_t padding) const {
    if (padding > 0 || device_written_ == 0) return false;
    // The engine takes a period at a time: one more period than it held means it found nothing.
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    double elapsed = static_cast<double>(now.QuadPart - last_write_.QuadPart) / static_cast<double>(frequency.QuadPart);
    double held = static_cast<double>(queued_at_write_ + output_->period_frames()) / format_.sample_rate;
    return elapsed > held;
}

void Library::render() {
    closing_.catch_up();
    ExclusiveHold hold(lock_);
    if (feed(Feeder::device_thread)) return;
    // The device is gone (unplugged, or its driver restarted): stop feeding it.
    output_.reset();
    thread_.watch(nullptr, {});
}

bool Library::feed(Feeder feeder) {
    // What was queued before the last free is not heard after it.
    stop_if_pending();
    if (!output_ || !initialized_) return true;
    auto padding = output_->padding();
    if (!padding) return false;
    device_played_ = device_written_ - std::min<uint64_t>(*padding, device_written_);
    ChannelsAtHand at_hand(channels_);
    bool playing = at_hand.busy(), feeding = at_hand.busy();
    for (Channel* c : at_hand.held()) {
        c->device_progress(device_played_);
        if (c->state() == Channel::State::playing) {
            playing = true;
            feeding = feeding || !c->finished_decoding();
        }
    }
    at_hand.report_stops();
    if (!playing) {
        if (output_->started() && *padding == 0) {
            output_->stop();
            if (monitor_) monitor_->stop();
        }
        return true;
    }
    if (feeding && output_->started()) {
        if (device_starved(*padding)) {
            ++underruns_;
            output_->grow_queue();
        } else if (*padding <= padding_left_) {
            output_->note_take(padding_left_ - *padding);
        }
    }
    padding_left_ = *padding;
    uint32_t target = queue_target();
    if (feeding && *padding < target) {
        uint32_t frames = target - *padding;
        size_t dc = static_cast<size_t>(format_.channels);
        mix_.assign(frames * dc, 0.0f);
        if (monitor_) monitor_mix_.assign(frames * dc, 0.0f);
        MixTargets into{mix_.data(), monitor_ ? monitor_mix_.data() : nullptr, monitor_level_};
        bool wants_decoding = false;
        int sounding = 0;
        bool boosted = false;
        for (Channel* c : at_hand.held()) {
            if (c->state() != Channel::State::playing) continue;
            bool was_stalled = c->stalled();
            if (c->render(into, frames, device_written_) > 0) {
                ++sounding;
                boosted = boosted || c->boosted();
            }
            if (c->stalled() && !was_stalled) ++underruns_;
            wants_decoding = wants_decoding || c->wants_decoding();
        }
        at_hand.report_stops();  // fades that ended in this block
        // One stream alone goes out as it is, as it always has; a sum, or a stream raised above its
        // own level, is kept inside full scale.
        bool mixed = sounding > 1 || boosted;
        if (mixed || limiter_.engaged()) limiter_.process(mix_.data(), frames, format_.channels);
        if (output_->write(mix_.data(), frames)) {
            device_written_ += frames;
            QueryPerformanceCounter(&last_write_);
            queued_at_write_ = target;
        }
        if (monitor_ && !monitor_->play(monitor_mix_, frames, mixed)) drop_monitor();
        padding_left_ = target;
        if (wants_decoding && feeder == Feeder::device_thread) decoding_.wake();
    }
    if (!output_->started()) output_->start();
    return true;
}

bool Library::stop(HSTREAM handle) {
    std::shared_ptr<Channel> c = find(handle);
    if (!c) return false;
    ExclusiveHold use(c->lock());
    c->stop();
    set_error(BASS_OK);
    return true;
}

bool Library::pause(HSTREAM handle) {
    uint64_t device_played = 0;
    std::shared_ptr<Channel> c = find(handle, &device_played);
    if (!c) return false;
    ExclusiveHold use(c->lock());
    c->device_progress(device_played);
    if (c->state() != Channel::State::playing) {
        set_error(BASS_ERROR_NOPLAY);
        return false;
    }
    c->pause();
    set_error(BASS_OK);
    return true;
}

bool Library::fade_out(HSTREAM handle, DWORD ms) {
    uint32_t rate;
    {
        SharedHold hold(lock_);
        rate = format_.sample_rate;
    }
    std::shared_ptr<Channel> c = find(handle);
    if (!c) return false;
    ExclusiveHold use(c->lock());
    c->fade_out(uint64_t{ms} * rate / 1000);
    set_error(BASS_OK);
    return true;
}

bool Library::set_volume(HSTREAM handle, DWORD attribute, float value) {
    std::shared_ptr<Channel> c = find(handle);
    if (!c) return false;
    ExclusiveHold use(c->lock());
    const bool main_switch = value == 0.0f || value == 1.0f;
    const bool known = attribute == BASS_ATTRIB_VOL || attribute == BASS_ATTRIB_MAIN || attribute == BASS_ATTRIB_LEVEL;
    if (!known || !(value >= 0.0f) || value > 1000.0f || (attribute == BASS_ATTRIB_MAIN && !main_switch)) {
        set_error(BASS_ERROR_ILLPARAM);
        return false;
    }
    if (attribute == BASS_ATTRIB_VOL) c->set_volume(value);
    else if (attribute == BASS_ATTRIB_LEVEL) c->set_level(value);
    else c->set_heard_on_main(value != 0.0f);
    set_error(BASS_OK);
    return true;
}

HSYNC Library::set_sync(HSTREAM handle, DWORD type, SYNCPROC* proc, void* user) {
    if (type != BASS_SYNC_STOP) {
        set_error(BASS_ERROR_ILLPARAM);
        return 0;
    }
    std::shared_ptr<Channel> c = find(handle);
    if (!c) return 0;
    ExclusiveHold use(c->lock());
    c->set_stop_sync(proc, user);
    set_error(BASS_OK);
    return handle;
}

QWORD Library::length(HSTREAM handle, DWORD mode) {
    std::shared_ptr<Channel> c = find(handle);
    if (!c) return kError;
    ExclusiveHold use(c->lock());
    if (mode != BASS_POS_BYTE) {
        set_error(BASS_ERROR_ILLPARAM);
        return kError;
    }
    uint64_t frames = c->length_frames();
    if (frames == 0 && !c->finished_decoding()) {
        set_error(BASS_ERROR_NOTAVAIL);
        return kError;
    }
    set_error(BASS_OK);
    return frames * static_cast<uint64_t>(c->source_channels()) * 2;
}

QWORD Library::position(HSTREAM handle, DWORD mode) {
    uint64_t device_played = 0;
    std::shared_ptr<Channel> c = find(handle, &device_played);
    if (!c) return kError;
    ExclusiveHold use(c->lock());
    if (mode != BASS_POS_BYTE) {
        set_error(BASS_ERROR_ILLPARAM);
        return kError;
    }
    set_error(BASS_OK);
    return c->heard_frames(device_played) * static_cast<uint64_t>(c->source_channels()) * 2;
}

double Library::seconds(HSTREAM handle, QWORD bytes) {
    std::shared_ptr<Channel> c = find(handle);
    if (!c) return -1;
    ExclusiveHold use(c->lock());
    const double bytes_per_second = static_cast<double>(c->source_rate()) * c->source_channels() * 2;
    if (bytes_per_second <= 0) {
        set_error(BASS_ERROR_NOTAVAIL);
        return -1;
    }
    set_error(BASS_OK);
    return static_cast<double>(bytes) / bytes_per_second;
}

// The first block at the new position is decoded under the channel's own lock only.
bool Library::set_position(HSTREAM handle, QWORD position, DWORD mode) {
    std::shared_ptr<Channel> c = find(handle);
    if (!c) return false;
    ExclusiveHold use(c->lock());
    if (mode != BASS_POS_BYTE) {
        set_error(BASS_ERROR_ILLPARAM);
        return false;
    }
    if (!c->set_position(position / (static_cast<uint64_t>(c->source_channels()) * 2))) {
        set_error(BASS_ERROR_POSITION);
        return false;
    }
    decoding_.wake();
    set_error(BASS_OK);
    return true;
}

// A tag is read under the channel's own lock: the device goes on playing the other channels.
const char* Library::tags(HSTREAM handle, DWORD kind) {
    std::shared_ptr<Channel> c = find(handle);
    if (!c) return nullptr;
    ExclusiveHold use(c->lock());
    const char* tag = nullptr;
    if (kind == BASS_TAG_ID3) tag = c->id3v1();
    else if (kind == BASS_TAG_ID3V2) tag = c->id3v2();
    else {
        set_error(BASS_ERROR_ILLPARAM);
        return nullptr;
    }
    set_error(tag ? BASS_OK : BASS_ERROR_NOTAVAIL);
    return tag;
}

DWORD Library::is_active(HSTREAM handle) {
    uint64_t device_played = 0;
    std::shared_ptr<Channel> c = find(handle, &device_played);
    if (!c) return BASS_ACTIVE_STOPPED;
    ExclusiveHold use(c->lock());
    c->device_progress(device_played);
    set_error(BASS_OK);
    switch (c->state()) {
    case Channel::State::playing: return c->stalled() ? BASS_ACTIVE_STALLED : BASS_ACTIVE_PLAYING;
    case Channel::State::paused: return BASS_ACTIVE_PAUSED;
    case Channel::State::stopped: break;
    }
    return BASS_ACTIVE_STOPPED;
}
