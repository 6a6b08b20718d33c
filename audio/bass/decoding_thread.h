#pragma once
// The library's one thread for decoding: it keeps every stream's ring of decoded frames topped up, a
// piece at a time and stream by stream, so that the device thread only ever copies frames.
#include <windows.h>

#include <memory>
#include <vector>

#include "audio/bass/channel.h"
#include "core/platform/unique_handle.h"

class DecodingThread {
public:
    // Does not wake the thread: a stream is decoded ahead once it plays (the device thread's next
    // period wakes it) or moves.
    void add(std::shared_ptr<Channel> channel);
    // Takes them off the list at once. The thread may still be decoding one of them; with
    // `wait`, returns only once it holds none of them (so that what they use may be unloaded).
    void remove(const std::vector<std::shared_ptr<Channel>>& channels, bool wait);
    // Some stream's ring has room: from any thread, never waits. A wake is a slim lock's signal rather
    // than a kernel event's: a play wakes the thread, and under Wine an event is a call to its server.
    void wake();

    // Makes the thread; once, through start().
    bool create();

private:
    bool start();
    static DWORD WINAPI main(void* self);
    void loop();
    // One piece for each stream that has room; whether any had.
    bool decode_round();

    INIT_ONCE once_ = INIT_ONCE_STATIC_INIT;
    SRWLOCK list_ = SRWLOCK_INIT;   // guards channels_
    SRWLOCK round_ = SRWLOCK_INIT;  // held by the thread while a round holds its copy of the list
    std::vector<std::shared_ptr<Channel>> channels_;
    SRWLOCK waking_ = SRWLOCK_INIT;  // guards woken_
    CONDITION_VARIABLE wake_ = CONDITION_VARIABLE_INIT;
    bool woken_ = false;  // a wake came since the thread last looked
    UniqueKernelHandle thread_;
};
