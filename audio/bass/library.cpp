#include "audio/bass/library.h"

#include "audio/bass/acm_codecs.h"
#include "audio/bass/open_decoder.h"
#include "audio/bass/srw_hold.h"
#include "core/text/utf16.h"

namespace {

thread_local int t_error = BASS_OK;

constexpr QWORD kError = static_cast<QWORD>(-1);

}  // namespace

void set_error(int code) { t_error = code; }
int last_error() { return t_error; }

Library& Library::instance() {
    // Never destroyed: the device thread may still run while the process exits.
    static Library* library = new Library();
    return *library;
}

bool Library::initialized() {
    SharedHold hold(lock_);
    return initialized_;
}

bool Library::ensure_endpoints() { return endpoints_.start(); }

void Library::refresh_devices() {
    if (!ensure_endpoints()) return;
    std::vector<DeviceEntry> list;
    for (Endpoint& e : endpoints_.list()) {
        DeviceEntry d;
        d.driver = to_utf8(e.id);
        d.id = std::move(e.id);
        d.name = std::move(e.name);
        d.is_default = e.is_default;
        list.push_back(std::move(d));
    }
    ExclusiveHold hold(lock_);
    auto same = [](const std::vector<DeviceEntry>& a, const std::vector<DeviceEntry>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].is_default != b[i].is_default) return false;
        return true;
    };
    if (device_lists_.empty() || !same(device_lists_.back(), list)) device_lists_.push_back(std::move(list));
    devices_listed_ = true;
}

bool Library::device_info(DWORD device, BASS_DEVICEINFO* info) {
    if (!info) {
        set_error(BASS_ERROR_ILLPARAM);
        return false;
    }
    bool fresh;
    {
        SharedHold hold(lock_);
        fresh = devices_listed_;
    }
    // Only the first call, or one after the system reported a change, asks the system.
    if (!fresh || endpoints_.changed()) thread_.run([this] { refresh_devices(); });

    SharedHold hold(lock_);
    if (device_lists_.empty() || device < 1 || device > device_lists_.back().size()) {
        set_error(BASS_ERROR_DEVICE);
        return false;
    }
    const DeviceEntry& d = device_lists_.back()[device - 1];
    info->name = d.name.c_str();
    info->driver = d.driver.c_str();
    info->flags = BASS_DEVICE_ENABLED | (d.is_default ? BASS_DEVICE_DEFAULT : 0) |
                  (initialized_ && d.id == device_id_ ? BASS_DEVICE_INIT : 0);
    set_error(BASS_OK);
    return true;
}

bool Library::init(int device, DWORD rate) {
    if (device == 0 || device < -1) {
        set_error(BASS_ERROR_DEVICE);
        return false;
    }
    int error = BASS_ERROR_UNKNOWN;
    thread_.run([&] {
        if (!ensure_endpoints()) {
            error = BASS_ERROR_DRIVER;
            return;
        }
        std::wstring id;
        if (device == -1) {
            id = endpoints_.default_id();
        } else {
            if (!devices_listed_ || endpoints_.changed()) refresh_devices();
            SharedHold hold(lock_);
            if (!device_lists_.empty() && static_cast<size_t>(device) <= device_lists_.back().size())
                id = device_lists_.back()[static_cast<size_t>(device) - 1].id;
        }
        if (id.empty()) {
            error = BASS_ERROR_DEVICE;
            return;
        }
        ExclusiveHold hold(lock_);
        if (initialized_) {
            error = BASS_ERROR_ALREADY;
            return;
        }
        // The device kept open since the last free serves again when nothing about it changed.
        if (!output_ || output_->id() != id || output_->asked_rate() != rate) {
            output_.reset();
            output_ = Output::open(endpoints_.enumerator(), id, rate);
        }
        if (!output_) {
            thread_.watch(nullptr, {});
            error = BASS_ERROR_DRIVER;
            return;
        }
        thread_.watch(output_->event(), [this] { render(); });
        initialized_ = true;
        device_id_ = id;
        format_ = output_->format();
        ++generation_;
        device_written_ = device_played_ = 0;
        error = BASS_OK;
    });
    set_error(error);
    return error == BASS_OK;
}

bool Library::free() {
    if (!initialized()) {
        set_error(BASS_ERROR_INIT);
        return false;
    }
    thread_.run([this] {
        std::map<HSTREAM, std::unique_ptr<Channel>> dying;
        {
            ExclusiveHold hold(lock_);
            dying.swap(channels_);
            if (output_) output_->stop();
            if (!keep_device_) {
                output_.reset();
                thread_.watch(nullptr, {});
            }
            initialized_ = false;
            device_id_.clear();
            device_written_ = device_played_ = 0;
        }
        dying.clear();  // closes files, codecs and downloads outside the lock
        if (!keep_device_) forget_acm_drivers();
    });
    set_error(BASS_OK);
    return true;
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
    info->queue_ms = static_cast<DWORD>(uint64_t{output_->target_frames()} * 1000 / format_.sample_rate);
    set_error(BASS_OK);
    return true;
}

void Library::set_keep_device(bool keep) {
    ExclusiveHold hold(lock_);
    keep_device_ = keep;
}

Channel* Library::find(HSTREAM handle) {
    auto it = channels_.find(handle);
    if (it == channels_.end()) {
        set_error(BASS_ERROR_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

HSTREAM Library::create_stream(std::unique_ptr<ByteSource> source) {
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
        // The device's whole queue, and a little over for the interpolation's look-ahead.
        first_block_ms = static_cast<uint32_t>(uint64_t{output_->target_frames()} * 1000 / format.sample_rate) + 5;
    }
    DecoderChoice choice = open_decoder(*source);
    if (!choice.decoder) {
        set_error(choice.error);
        return 0;
    }
    auto channel = std::make_unique<Channel>(std::move(source), std::move(choice.decoder), choice.id3v2_bytes, choice.has_id3v1);
    channel->decode_ahead(format, first_block_ms);

    ExclusiveHold hold(lock_);
    if (!initialized_ || generation_ != generation) {
        set_error(BASS_ERROR_INIT);
        return 0;  // `channel` goes when the lock has been released
    }
    HSTREAM handle = next_handle_++;
    if (next_handle_ == 0) next_handle_ = 0x10000;
    channels_[handle] = std::move(channel);
    set_error(BASS_OK);
    return handle;
}

bool Library::stream_free(HSTREAM handle) {
    std::unique_ptr<Channel> dying;
    ExclusiveHold hold(lock_);
    auto it = channels_.find(handle);
    if (it == channels_.end()) {
        set_error(BASS_ERROR_HANDLE);
        return false;
    }
    dying = std::move(it->second);
    channels_.erase(it);
    set_error(BASS_OK);
    return true;
}

bool Library::play(HSTREAM handle, bool restart) {
    {
        ExclusiveHold hold(lock_);
        Channel* c = find(handle);
        if (!c) return false;
        c->play(restart);
    }
    // Returns once the stream's first block is on the device.
    thread_.run([this] { render(); });
    set_error(BASS_OK);
    return true;
}

void Library::render() {
    ExclusiveHold hold(lock_);
    if (!output_ || !initialized_) return;
    auto padding = output_->padding();
    if (!padding) {
        // The device is gone (unplugged, or its driver restarted): stop feeding it.
        output_.reset();
        thread_.watch(nullptr, {});
        return;
    }
    device_played_ = device_written_ - std::min<uint64_t>(*padding, device_written_);
    bool playing = false, feeding = false;
    for (auto& [handle, c] : channels_) {
        c->device_progress(device_played_);
        if (c->state() == Channel::State::playing) {
            playing = true;
            feeding = feeding || !c->finished_decoding();
        }
    }
    if (!playing) {
        if (output_->started() && *padding == 0) output_->stop();
        return;
    }
    uint32_t target = output_->target_frames();
    if (feeding && *padding < target) {
        uint32_t frames = target - *padding;
        size_t dc = static_cast<size_t>(format_.channels);
        mix_.assign(frames * dc, 0.0f);
        for (auto& [handle, c] : channels_)
            if (c->state() == Channel::State::playing) c->render(mix_.data(), frames, device_written_);
        if (output_->write(mix_.data(), frames)) device_written_ += frames;
    }
    if (!output_->started()) output_->start();
    // Decode ahead now that the device has its share.
    for (auto& [handle, c] : channels_)
        if (c->state() == Channel::State::playing) c->refill();
}

bool Library::stop(HSTREAM handle) {
    ExclusiveHold hold(lock_);
    Channel* c = find(handle);
    if (!c) return false;
    c->stop();
    set_error(BASS_OK);
    return true;
}

bool Library::pause(HSTREAM handle) {
    ExclusiveHold hold(lock_);
    Channel* c = find(handle);
    if (!c) return false;
    c->device_progress(device_played_);
    if (c->state() != Channel::State::playing) {
        set_error(BASS_ERROR_NOPLAY);
        return false;
    }
    c->pause();
    set_error(BASS_OK);
    return true;
}

bool Library::set_volume(HSTREAM handle, DWORD attribute, float value) {
    ExclusiveHold hold(lock_);
    Channel* c = find(handle);
    if (!c) return false;
    if (attribute != BASS_ATTRIB_VOL || !(value >= 0.0f) || value > 1000.0f) {
        set_error(BASS_ERROR_ILLPARAM);
        return false;
    }
    c->set_volume(value);
    set_error(BASS_OK);
    return true;
}

QWORD Library::length(HSTREAM handle, DWORD mode) {
    ExclusiveHold hold(lock_);
    Channel* c = find(handle);
    if (!c) return kError;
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
    ExclusiveHold hold(lock_);
    Channel* c = find(handle);
    if (!c) return kError;
    if (mode != BASS_POS_BYTE) {
        set_error(BASS_ERROR_ILLPARAM);
        return kError;
    }
    set_error(BASS_OK);
    return c->heard_frames(device_played_) * static_cast<uint64_t>(c->source_channels()) * 2;
}

bool Library::set_position(HSTREAM handle, QWORD position, DWORD mode) {
    ExclusiveHold hold(lock_);
    Channel* c = find(handle);
    if (!c) return false;
    if (mode != BASS_POS_BYTE) {
        set_error(BASS_ERROR_ILLPARAM);
        return false;
    }
    if (!c->set_position(position / (static_cast<uint64_t>(c->source_channels()) * 2))) {
        set_error(BASS_ERROR_POSITION);
        return false;
    }
    set_error(BASS_OK);
    return true;
}

const char* Library::tags(HSTREAM handle, DWORD kind) {
    ExclusiveHold hold(lock_);
    Channel* c = find(handle);
    if (!c) return nullptr;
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
    ExclusiveHold hold(lock_);
    Channel* c = find(handle);
    if (!c) return BASS_ACTIVE_STOPPED;
    c->device_progress(device_played_);
    set_error(BASS_OK);
    switch (c->state()) {
    case Channel::State::playing: return c->stalled() ? BASS_ACTIVE_STALLED : BASS_ACTIVE_PLAYING;
    case Channel::State::paused: return BASS_ACTIVE_PAUSED;
    case Channel::State::stopped: break;
    }
    return BASS_ACTIVE_STOPPED;
}
