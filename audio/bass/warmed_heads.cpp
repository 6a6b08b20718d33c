/*
 * A single background thread decodes the first kHeadMs of queued files and keeps each head in
 * entries_, keyed by file identity and bounded by most_bytes_. warm() puts a new group's paths at
 * the front of pending_ and signals wake_. loop() takes one file at a time under lock_, decodes it
 * outside the lock, and takes lock_ again only to check for an existing entry and to keep the
 * result. Making room drops whole groups, lowest number first, and a new head is refused rather
 * than dropping its own group or a newer one. decoding_ is held for each decode, so stop_and_run()
 * can wait for the file in flight.
 */
#include "audio/bass/warmed_heads.h"

#include <objbase.h>

#include <algorithm>

#include "audio/bass/byte_source.h"
#include "audio/bass/open_decoder.h"
#include "audio/bass/srw_hold.h"

namespace {

// Run by InitOnceExecuteOnce from start(); a FALSE here makes start() return false, and warm()
// then queues its paths without signalling.
BOOL CALLBACK start_once(PINIT_ONCE, PVOID param, PVOID*) {
    auto* heads = static_cast<WarmedHeads*>(param);
    return heads->create_thread() ? TRUE : FALSE;
}

}  // namespace

WarmedHeads& WarmedHeads::instance() {
    static WarmedHeads* heads = new WarmedHeads();  // never destroyed: its thread runs until the process ends
    return *heads;
}

bool WarmedHeads::create_thread() {
    // An auto-reset event: a SetEvent made while the thread is decoding stays set, so the next
    // wait returns at once and the new group is not missed.
    wake_ = UniqueKernelHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!wake_) return false;
    thread_ = UniqueKernelHandle(CreateThread(nullptr, 0, &WarmedHeads::main, this, 0, nullptr));
    return static_cast<bool>(thread_);
}

bool WarmedHeads::start() { return InitOnceExecuteOnce(&once_, &start_once, this, nullptr) != 0; }

void WarmedHeads::warm(std::vector<std::wstring> paths) {
    {
        ExclusiveHold hold(lock_);
        // Group numbers only grow, one per call, so a higher number is a newer group;
        // oldest_group() and make_room() rely on this.
        uint64_t group = ++newest_group_;
        // A file still waiting for an older group is decoded for this one, first.
        std::erase_if(pending_, [&](const Pending& p) { return std::find(paths.begin(), paths.end(), p.path) != paths.end(); });
        // Pushed in reverse so the group sits at the front in the caller's order: paths {a, b} on
        // a queue {x} give a, b, x.
        for (auto it = paths.rbegin(); it != paths.rend(); ++it) pending_.push_front(Pending{std::move(*it), group});
    }
    if (start()) SetEvent(wake_.get());
}

std::shared_ptr<const DecodedHead> WarmedHeads::find(const std::wstring& identity) {
    SharedHold hold(lock_);
    auto it = entries_.find(identity);
    return it == entries_.end() ? nullptr : it->second.head;
}

WarmedHeads::Info WarmedHeads::info() {
    SharedHold hold(lock_);
    // The file under way counts through busy_: three queued plus one being decoded reports 4.
    return Info{entries_.size(), pending_.size() + (busy_ ? 1u : 0u), bytes_, most_bytes_};
}

// Lowering the bound drops whole groups, oldest first, until the bytes fit; a bound of 0 empties
// entries_.
void WarmedHeads::set_most_bytes(uint64_t bytes) {
    ExclusiveHold hold(lock_);
    most_bytes_ = bytes;
    while (bytes_ > most_bytes_ && !entries_.empty()) drop_group(oldest_group());
}

void WarmedHeads::stop_and_run(const std::function<void()>& fn) {
    {
        ExclusiveHold hold(lock_);
        // Only the queue is cleared; a file that loop() has already taken still finishes, which is
        // why decoding_ is taken next.
        pending_.clear();
    }
    // While this is held, the thread can take at most one more file, and it then blocks at the top
    // of decode().
    ExclusiveHold idle(decoding_);
    fn();
}

DWORD WINAPI WarmedHeads::main(void* self) {
    // The codec framework's objects are free-threaded; this thread joins the process's apartment.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Behind every play and behind the program's own work: this only makes a later play quicker.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    static_cast<WarmedHeads*>(self)->loop();
    return 0;
}

void WarmedHeads::loop() {
    for (;;) {
        Pending next;
        bool have = false;
        {
            ExclusiveHold hold(lock_);
            // busy_ is set in the same hold as the pop, so info() never sees a file that is
            // neither pending nor busy.
            busy_ = have = !pending_.empty();
            if (have) {
                next = std::move(pending_.front());
                pending_.pop_front();
            }
        }
        if (have) decode(next);
        else WaitForSingleObject(wake_.get(), INFINITE);
    }
}

void WarmedHeads::decode(const Pending& file) {
    ExclusiveHold working(decoding_);
    std::unique_ptr<FileSource> source = FileSource::open(file.path, 0, 0);
    if (!source) return;
    std::wstring identity = source->identity();
    // An empty identity could not be a key that find() matches.
    if (identity.empty()) return;
    {
        ExclusiveHold hold(lock_);
        auto it = entries_.find(identity);
        if (it != entries_.end()) {
            // Already kept: only its group is raised, so the file joins the newer group and
            // outlives drops of older ones.
            it->second.group = std::max(it->second.group, file.group);
            return;
        }
    }
    std::shared_ptr<DecodedHead> head;
    {
        DecoderChoice choice = open_decoder_by_content(*source, MediaFoundationStart::soon);
        if (!choice.decoder) return;
        // Frames for kHeadMs: 48000 Hz * 200 / 1000 = 9600; the product is computed in 64 bits.
        head = decode_head(*choice.decoder, uint64_t{choice.decoder->sample_rate()} * kHeadMs / 1000);
        if (!head) return;
        head->id3v2_bytes = choice.id3v2_bytes;
        head->has_id3v1 = choice.has_id3v1;
    }
    ExclusiveHold hold(lock_);
    keep(identity, Entry{std::move(head), file.group, file.path});
}

void WarmedHeads::keep(const std::wstring& identity, Entry entry) {
    // The same file under an older identity: it has changed on disk since.
    for (auto it = entries_.begin(); it != entries_.end();) it = it->second.path == entry.path ? erase(it) : std::next(it);
    uint64_t bytes = entry.head->bytes();
    // When room is refused, the older entries for this path erased above stay gone.
    if (!make_room(bytes, entry.group)) return;
    bytes_ += bytes;
    entries_[identity] = std::move(entry);
}

uint64_t WarmedHeads::oldest_group() const {
    uint64_t oldest = UINT64_MAX;
    // UINT64_MAX when entries_ is empty; both callers check for emptiness first.
    for (const auto& [identity, e] : entries_) oldest = std::min(oldest, e.group);
    return oldest;
}

bool WarmedHeads::make_room(uint64_t bytes, uint64_t group) {
    // With a bound of 24 MB, 23.9 MB held and a 0.5 MB head in group 5, group 2 (the oldest) is
    // dropped and the sum is checked again.
    while (bytes_ + bytes > most_bytes_) {
        if (entries_.empty()) return false;
        uint64_t oldest = oldest_group();
        // What is left is this group's or newer: those stay, this head does not come in.
        if (oldest >= group) return false;
        drop_group(oldest);
    }
    return true;
}

void WarmedHeads::drop_group(uint64_t group) {
    for (auto it = entries_.begin(); it != entries_.end();) it = it->second.group == group ? erase(it) : std::next(it);
}

WarmedHeads::Entries::iterator WarmedHeads::erase(Entries::iterator it) {
    // bytes_ is kept equal to the sum of the kept heads only because every removal goes through
    // here.
    bytes_ -= it->second.head->bytes();
    return entries_.erase(it);
}
