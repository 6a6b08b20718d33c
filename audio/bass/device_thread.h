#pragma once
// The library's one thread for the output: it owns every COM object (its own multithreaded
// apartment, so the caller's COM state is never touched), runs the calls the library hands it, and
// feeds the device each time the device's event says there is room.
#include <windows.h>

#include <functional>

#include "core/platform/unique_handle.h"

class DeviceThread {
public:
    // Runs `fn` on the thread and returns once it has run. Callers on any thread; one at a time.
    void run(const std::function<void()>& fn);
    // The devices the thread feeds: the main output and the monitor.
    enum class Feed { main, monitor };
    // On the thread: wakes `on_event` whenever `event` is set; a null event watches nothing.
    void watch(HANDLE event, std::function<void()> on_event, Feed feed = Feed::main);

    // Makes the thread; once, through start().
    bool create();

private:
    bool start();
    static DWORD WINAPI main(void* self);
    void loop();

    INIT_ONCE once_ = INIT_ONCE_STATIC_INIT;
    SRWLOCK callers_ = SRWLOCK_INIT;
    UniqueKernelHandle command_ready_, command_done_, thread_;
    DWORD thread_id_ = 0;
    const std::function<void()>* command_ = nullptr;
    static constexpr size_t kFeeds = 2;
    HANDLE watched_[kFeeds] = {};
    std::function<void()> on_event_[kFeeds];
};
