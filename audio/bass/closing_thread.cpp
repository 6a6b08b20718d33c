/*
 * Closes dying channels on one low-priority background thread of its own, so that the callers that
 * give them up do not pay for closing them. hand_over adds channels to `waiting_` under `lock_`
 * and raises `unwoken_`. catch_up turns that flag into a single signal on `work_`. loop takes the
 * whole list at once, marks itself `busy_`, and drops its references outside the lock. It signals
 * `done_` whenever it finds nothing left, which is what lets wait_until_closed return. The thread
 * is made once, through start and InitOnceExecuteOnce, on the first hand-over or the first
 * explicit start.
 */
#include "audio/bass/closing_thread.h"

#include <objbase.h>

#include <iterator>

#include "audio/bass/srw_hold.h"

namespace {

BOOL CALLBACK start_once(PINIT_ONCE, PVOID param, PVOID*) {
    return static_cast<ClosingThread*>(param)->create() ? TRUE : FALSE;
}

}  // namespace

bool ClosingThread::create() {
    thread_ = UniqueKernelHandle(CreateThread(nullptr, 0, &ClosingThread::main, this, 0, nullptr));
    return static_cast<bool>(thread_);
}

bool ClosingThread::start() { return InitOnceExecuteOnce(&once_, &start_once, this, nullptr) != 0; }

void ClosingThread::close_later(std::vector<std::shared_ptr<Channel>> dying) {
    hand_over(std::move(dying));
    catch_up();
}

void ClosingThread::hand_over(std::vector<std::shared_ptr<Channel>> dying) {
    if (dying.empty()) return;
    if (!start()) return;  // `dying` closes here
    {
        ExclusiveHold hold(lock_);
        waiting_.insert(waiting_.end(), std::make_move_iterator(dying.begin()), std::make_move_iterator(dying.end()));
    }
    // Raised only after the channels are in `waiting_` and the lock is released, so the thread
    // this flag wakes finds them there.
    unwoken_.store(true, std::memory_order_release);
}

void ClosingThread::catch_up() {
    // The plain load keeps the usual nothing-handed-over case a single read. The exchange lets
    // only one of several racing callers wake the thread for a given hand-over.
    if (unwoken_.load(std::memory_order_acquire) && unwoken_.exchange(false, std::memory_order_acq_rel)) WakeConditionVariable(&work_);
}

void ClosingThread::wait_until_closed() {
    catch_up();
    // Re-checks both conditions after each wake. An empty list alone is not enough: the thread may
    // still be destroying a batch it already took.
    ExclusiveHold hold(lock_);
    while (busy_ || !waiting_.empty()) SleepConditionVariableSRW(&done_, &lock_, INFINITE, 0);
}

DWORD WINAPI ClosingThread::main(void* self) {
    // The codec framework's objects are free-threaded; this thread joins the process's apartment.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Behind the plays and the decoding: nothing waits for a close but the end of the process.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    static_cast<ClosingThread*>(self)->loop();
    return 0;
}

void ClosingThread::loop() {
    for (;;) {
        std::vector<std::shared_ptr<Channel>> closing;
        {
            ExclusiveHold hold(lock_);
            busy_ = false;
            // Runs with `busy_` just cleared, so an empty list here means everything handed over
            // is closed.
            if (waiting_.empty()) WakeAllConditionVariable(&done_);
            while (waiting_.empty()) SleepConditionVariableSRW(&work_, &lock_, INFINITE, 0);
            closing.swap(waiting_);
            // Keeps wait_until_closed from returning while the batch it just took is still being
            // destroyed.
            busy_ = true;
        }
        closing.clear();  // files, codecs and downloads close outside the lock
    }
}
