#pragma once
// The library's state behind the exported functions: the device list, the opened device, the
// streams, and the mixing that feeds the device. One instance for the process.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/bass/bass_api.h"
#include "audio/bass/byte_source.h"
#include "audio/bass/channel.h"
#include "audio/bass/closing_thread.h"
#include "audio/bass/decoding_thread.h"
#include "audio/bass/device_numbers.h"
#include "audio/bass/device_thread.h"
#include "audio/bass/endpoints.h"
#include "audio/bass/limiter.h"
#include "audio/bass/monitor_output.h"
#include "audio/bass/output.h"

class Library {
public:
    static Library& instance();

    bool device_info(DWORD device, BASS_DEVICEINFO* info);
    bool init(int device, DWORD rate);
    bool free();
    bool info(BASS_INFO* info);
    void set_keep_device(bool keep);
    bool keep_device();
    // Milliseconds of audio to keep queued on the device from the next init on (0: one period).
    void set_queue_ms(DWORD ms);

    // The monitor: device `device` (numbered as for init) plays every stream with the initialised
    // device. False for an unknown or gone device, the initialised device itself, or one that could
    // not be opened. Freed with the library; a monitor device that goes away is dropped.
    bool monitor_init(int device);
    bool monitor_free();
    // The monitor's level for every stream, 0 to 1; the streams' own volumes are the main output's.
    void set_monitor_level(float level);

    // Opens a stream on the initialised device (BASS_SAMPLE_LOOP in `flags`: it loops); 0 on failure
    // (error set).
    HSTREAM create_stream(std::unique_ptr<ByteSource> source, DWORD flags = 0);
    bool stream_free(HSTREAM handle);
    bool play(HSTREAM handle, bool restart);
    bool stop(HSTREAM handle);
    bool pause(HSTREAM handle);
    bool fade_out(HSTREAM handle, DWORD ms);
    bool set_volume(HSTREAM handle, DWORD attribute, float value);
    // BASS_SYNC_STOP only; gives the stream's handle, 0 when refused.
    HSYNC set_sync(HSTREAM handle, DWORD type, SYNCPROC* proc, void* user);
    QWORD length(HSTREAM handle, DWORD mode);
    QWORD position(HSTREAM handle, DWORD mode);
    bool set_position(HSTREAM handle, QWORD position, DWORD mode);
    double seconds(HSTREAM handle, QWORD bytes);
    const char* tags(HSTREAM handle, DWORD kind);
    DWORD is_active(HSTREAM handle);
    bool initialized();

private:
    // Runs `body` on the device thread for a device number as init takes it, once the system's
    // endpoints are at hand; sets the error `body` returns (BASS_OK: success).
    bool run_for_device(int device, const std::function<int()>& body);
    // Initialises on the device kept open since the last free, when nothing about it changed,
    // without the device thread: false when that cannot be done.
    bool reuse_output(int device, DWORD rate);
    // Under the lock, on the device thread: the output's stop that a free left to it.
    void stop_if_pending();
    // On the device thread.
    bool ensure_endpoints();
    void refresh_devices();
    void render();
    // Under the lock: what render does while the device is there; false (nothing done) once it is
    // gone. Without a monitor, safe from any thread. Only the device thread wakes the decoding thread.
    enum class Feeder { device_thread, player };
    bool feed(Feeder feeder);
    void feed_monitor();
    void drop_monitor();  // under the lock
    // Frames to keep queued on the device; under the lock, with an output.
    uint32_t queue_target() const;
    // True when the device ran dry since the last write: it took more periods than it was given.
    bool device_starved(uint32_t padding) const;

    // The stream's channel, for use under its own lock once the library's is released; with the
    // device's count of frames played. Null (error set) for an unknown handle.
    std::shared_ptr<Channel> find(HSTREAM handle, uint64_t* device_played = nullptr);

    SRWLOCK lock_ = SRWLOCK_INIT;
    DeviceThread thread_;
    DecodingThread decoding_;
    ClosingThread closing_;
    Endpoints endpoints_;                       // device thread
    std::unique_ptr<Output> output_;            // device thread, and under the lock
    bool keep_device_ = true;
    DWORD queue_ms_ = 0;

    DeviceNumbers devices_;  // under the lock; callers hold the name pointers it gives out

    bool initialized_ = false;
    bool stop_pending_ = false;  // freed, the output not yet stopped
    std::wstring device_id_;
    DeviceFormat format_;
    uint32_t generation_ = 0;  // counts initialisations, so a stream opened across a free is dropped

    // The library's lock guards the device and this map; each channel has a lock of its own, which
    // the device thread only ever tries, so that it never waits for a file or a codec.
    std::map<HSTREAM, std::shared_ptr<Channel>> channels_;
    HSTREAM next_handle_ = 0x10000;
    // Streams freed with the device kept: closed once the next play has handed over its first block.
    std::vector<std::shared_ptr<Channel>> released_;
    uint64_t device_written_ = 0, device_played_ = 0;
    std::vector<float> mix_;
    Limiter limiter_;  // for the main output, while several streams sound together

    std::unique_ptr<MonitorOutput> monitor_;  // device thread, and under the lock
    std::wstring monitor_id_;                 // under the lock
    float monitor_level_ = 1.0f;
    std::vector<float> monitor_mix_;
    // Times the device or a playing stream ran out of audio before the stream's end.
    DWORD underruns_ = 0;
    LARGE_INTEGER last_write_{};    // when the device was last fed while streams were being fed
    uint32_t queued_at_write_ = 0;  // and the frames it held then
    uint32_t padding_left_ = 0;     // the frames the device held after the last event
};

void set_error(int code);
int last_error();
