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
    void add(std::shared_ptr<Channel> channel);
    // Returns once the thread holds none of them: what they own may be released after it.
    void remove(const std::vector<std::shared_ptr<Channel>>& channels);
    // Some stream's ring has room: from any thread, never waits.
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
    SRWLOCK list_ = SRWLOCK_INIT;  // shared by a round, exclusive to change the list
    std::vector<std::shared_ptr<Channel>> channels_;
    UniqueKernelHandle wake_, thread_;
};
