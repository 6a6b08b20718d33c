#include "audio/bass/device_thread.h"

#include "audio/bass/srw_hold.h"

#include <avrt.h>
#include <objbase.h>

namespace {

BOOL CALLBACK start_once(PINIT_ONCE, PVOID param, PVOID*) {
    return static_cast<DeviceThread*>(param)->create() ? TRUE : FALSE;
}

}  // namespace

bool DeviceThread::create() {
    command_ready_ = UniqueKernelHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    command_done_ = UniqueKernelHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!command_ready_ || !command_done_) return false;
    thread_ = UniqueKernelHandle(CreateThread(nullptr, 0, &DeviceThread::main, this, 0, &thread_id_));
    return static_cast<bool>(thread_);
}

bool DeviceThread::start() { return InitOnceExecuteOnce(&once_, &start_once, this, nullptr) != 0; }

void DeviceThread::run(const std::function<void()>& fn) {
    if (GetCurrentThreadId() == thread_id_) return fn();
    if (!start()) return;
    ExclusiveHold hold(callers_);
    command_ = &fn;
    SetEvent(command_ready_.get());
    WaitForSingleObject(command_done_.get(), INFINITE);
}

void DeviceThread::watch(HANDLE event, std::function<void()> on_event, Feed feed) {
    auto i = static_cast<size_t>(feed);
    watched_[i] = event;
    on_event_[i] = std::move(on_event);
}

DWORD WINAPI DeviceThread::main(void* self) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Feeding the device must not wait behind the program's other work. The thread's own priority
    // is raised as well: where the multimedia scheduler is only a name (Wine), it is what counts.
    DWORD task = 0;
    AvSetMmThreadCharacteristicsW(L"Pro Audio", &task);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    static_cast<DeviceThread*>(self)->loop();
    return 0;
}

void DeviceThread::loop() {
    for (;;) {
        HANDLE handles[1 + kFeeds] = {command_ready_.get()};
        size_t feed_of[1 + kFeeds] = {};
        DWORD count = 1;
        for (size_t i = 0; i < kFeeds; ++i) {
            if (!watched_[i]) continue;
            handles[count] = watched_[i];
            feed_of[count++] = i;
        }
        DWORD woke = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
        if (woke == WAIT_OBJECT_0) {
            try {
                (*command_)();
            } catch (...) {
                // The caller learns nothing more than that its call did not happen.
            }
            command_ = nullptr;
            SetEvent(command_done_.get());
        } else if (woke > WAIT_OBJECT_0 && woke < WAIT_OBJECT_0 + count) {
            // A copy: the handler may replace itself (watch) while it runs.
            std::function<void()> handler = on_event_[feed_of[woke - WAIT_OBJECT_0]];
            try {
                if (handler) handler();
            } catch (...) {
            }
        }
    }
}
