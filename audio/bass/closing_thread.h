#pragma once
// Streams closed off their caller's way: closing one can take milliseconds (a codec framework's
// source shuts down), which a play must not wait for. One thread of the library's own, woken through
// a slim lock's signal: a play hands it what the last one left, and under Wine a kernel event or the
// system's thread pool would cost that play calls to Wine's server.
#include <windows.h>

#include <atomic>
#include <memory>
#include <vector>

#include "audio/bass/channel.h"
#include "core/platform/unique_handle.h"

class ClosingThread {
public:
    // Makes the thread if it is not there yet, so that the first close does not make it; false when
    // it cannot be made.
    bool start();
    // Closes `dying` on the thread, or here when there is no thread.
    void close_later(std::vector<std::shared_ptr<Channel>> dying);
    // The same without waking the thread, which a play's caller would wait for: the next catch_up
    // (the device thread's next period) or close_later wakes it.
    void hand_over(std::vector<std::shared_ptr<Channel>> dying);
    // Wakes the thread when something was handed over since it last was; costs next to nothing
    // when nothing was.
    void catch_up();
    // Returns once everything handed over is closed.
    void wait_until_closed();

    // Makes the thread; once, through start().
    bool create();

private:
    static DWORD WINAPI main(void* self);
    void loop();

    INIT_ONCE once_ = INIT_ONCE_STATIC_INIT;
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE work_ = CONDITION_VARIABLE_INIT;  // something to close
    CONDITION_VARIABLE done_ = CONDITION_VARIABLE_INIT;  // nothing left to close
    std::vector<std::shared_ptr<Channel>> waiting_;      // under lock_
    bool busy_ = false;                                  // under lock_: closing what it took
    std::atomic<bool> unwoken_{false};                   // handed over, not woken for yet
    UniqueKernelHandle thread_;
};
