/*
 * Both texts sit behind one mutex: publishing swaps in the new JSON and bumps its version, and
 * reading copies text and version out together.
 */
#include "remote/published_state.h"

#include <mutex>

namespace {

std::mutex lock;
PublishedText state, slots;

void publish(PublishedText& into, std::string json) {
    std::lock_guard hold(lock);
    // The first publish always counts, so version 0 keeps meaning "nothing yet"; after that only a
    // different text bumps the version.
    if (into.version != 0 && into.json == json) return;
    into.json = std::move(json);
    ++into.version;
}

PublishedText read(const PublishedText& from) {
    std::lock_guard hold(lock);
    return from;
}

}  // namespace

void publish_state(std::string json) { publish(state, std::move(json)); }
void publish_slots(std::string json) { publish(slots, std::move(json)); }
PublishedText published_state() { return read(state); }
PublishedText published_slots() { return read(slots); }
