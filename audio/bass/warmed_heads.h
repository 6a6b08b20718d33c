#pragma once
// The decoded first moments of files the caller expects to play (the effects a board shows), made
// before their first play, so that a stream from one of them hands the device decoded samples at
// once, whatever the file's format. Files are warmed a group at a time (a board's page); a head is
// known by its file's identity (path, size, last write), so a file changed on disk is decoded again,
// never played from its old head. The memory held is bounded: past the bound, the heads of the group
// warmed longest ago go first.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/bass/decoded_heads.h"
#include "core/platform/unique_handle.h"

class WarmedHeads {
public:
    // The length of a head: what covers a decoder opened again behind it, with the ring it fills.
    static constexpr uint32_t kHeadMs = 200;
    // All heads together, by default: 120 effects' heads at 48 kHz stereo take about 9 MB.
    static constexpr uint64_t kDefaultMostBytes = 24u << 20;

    static WarmedHeads& instance();

    // Makes `paths` the newest group and returns at once: their heads are decoded on a thread of
    // the library's own at low priority, this group's before those of groups still waiting. A file
    // whose head is kept already joins the group without being decoded again.
    void warm(std::vector<std::wstring> paths);
    // The head of the file these bytes are (a FileSource's identity); null when none is kept.
    std::shared_ptr<const DecodedHead> find(const std::wstring& identity);

    struct Info {
        uint64_t heads = 0;     // heads kept
        uint64_t pending = 0;   // files still to decode, the one under way among them
        uint64_t bytes = 0;     // memory the kept heads hold
        uint64_t most_bytes = 0;
    };
    Info info();
    // The bound from now on; heads past it go at once, the oldest group's first.
    void set_most_bytes(uint64_t bytes);
    // Drops the files still waiting to be decoded, then runs `fn` while no head is being decoded
    // (releasing everything: the codecs a head may use, the codec framework before the process ends).
    void stop_and_run(const std::function<void()>& fn);

    // Makes the thread; once, through start().
    bool create_thread();

private:
    struct Entry {
        std::shared_ptr<const DecodedHead> head;
        uint64_t group = 0;
        std::wstring path;
    };
    // Hashed: a click looks its file up among a board's heads, whose identities share a long prefix.
    using Entries = std::unordered_map<std::wstring, Entry>;
    struct Pending {
        std::wstring path;
        uint64_t group = 0;
    };

    bool start();
    static DWORD WINAPI main(void* self);
    void loop();
    // Decodes one file's head and keeps it; outside the lock.
    void decode(const Pending& file);
    // Under the lock.
    void keep(const std::wstring& identity, Entry entry);
    uint64_t oldest_group() const;
    bool make_room(uint64_t bytes, uint64_t group);
    void drop_group(uint64_t group);
    Entries::iterator erase(Entries::iterator it);

    INIT_ONCE once_ = INIT_ONCE_STATIC_INIT;
    SRWLOCK lock_ = SRWLOCK_INIT;
    SRWLOCK decoding_ = SRWLOCK_INIT;  // held by the thread while it decodes a head
    UniqueKernelHandle wake_, thread_;

    // Under lock_.
    Entries entries_;  // by identity
    std::deque<Pending> pending_;            // the newest group's files first
    bool busy_ = false;                      // a file taken from pending_ is being decoded
    uint64_t newest_group_ = 0;
    uint64_t bytes_ = 0;
    uint64_t most_bytes_ = kDefaultMostBytes;
};
