#include "audio/bass/decoding_thread.h"

#include <algorithm>

#include "audio/bass/srw_hold.h"

namespace {

// How soon a stream whose download is behind is tried again.
constexpr DWORD kDataRetryMs = 10;

BOOL CALLBACK start_once(PINIT_ONCE, PVOID param, PVOID*) {
    return static_cast<DecodingThread*>(param)->create() ? TRUE : FALSE;
}

}  // namespace

bool DecodingThread::create() {
    thread_ = UniqueKernelHandle(CreateThread(nullptr, 0, &DecodingThread::main, this, 0, nullptr));
    return static_cast<bool>(thread_);
}

bool DecodingThread::start() { return InitOnceExecuteOnce(&once_, &start_once, this, nullptr) != 0; }

void DecodingThread::add(std::shared_ptr<Channel> channel) {
    if (!start()) return;
    {
        ExclusiveHold hold(list_);
        channels_.push_back(std::move(channel));
    }
    // Its first block is decoded already: the thread takes it up once it plays (wake).
}

void DecodingThread::remove(const std::vector<std::shared_ptr<Channel>>& channels, bool wait) {
    {
        ExclusiveHold hold(list_);
        std::erase_if(channels_, [&](const std::shared_ptr<Channel>& c) { return std::find(channels.begin(), channels.end(), c) != channels.end(); });
    }
    if (wait) ExclusiveHold round(round_);  // the round under way ends, and its copy with it
}

void DecodingThread::wake() {
    {
        ExclusiveHold hold(waking_);
        woken_ = true;
    }
    WakeConditionVariable(&wake_);
}

DWORD WINAPI DecodingThread::main(void* self) {
    // Behind the device thread, ahead of the program's own work: a ring that runs dry is heard.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    static_cast<DecodingThread*>(self)->loop();
    return 0;
}

bool DecodingThread::decode_round() {
    ExclusiveHold round(round_);
    std::vector<std::shared_ptr<Channel>> channels;
    {
        SharedHold hold(list_);
        channels = channels_;
    }
    bool any = false;
    for (const auto& c : channels) any = c->decode_more() || any;
    return any;
}

void DecodingThread::loop() {
    for (;;) {
        // Round by round, so that a stream added meanwhile has its turn soon.
        while (decode_round()) {
        }
        bool waiting = false;
        {
            SharedHold hold(list_);
            for (const auto& c : channels_) waiting = waiting || c->waiting_for_data();
        }
        ExclusiveHold hold(waking_);
        if (!woken_) SleepConditionVariableSRW(&wake_, &waking_, waiting ? kDataRetryMs : INFINITE, 0);
        woken_ = false;
    }
}
