#include "core/platform/live_objects.h"

#include <atomic>

namespace {

std::atomic<std::int64_t> counts[static_cast<int>(LiveKind::count_of_kinds)];

}  // namespace

namespace live_objects {

void created(LiveKind kind) { counts[static_cast<int>(kind)].fetch_add(1, std::memory_order_relaxed); }
void destroyed(LiveKind kind) { counts[static_cast<int>(kind)].fetch_sub(1, std::memory_order_relaxed); }

std::int64_t count(LiveKind kind) { return counts[static_cast<int>(kind)].load(std::memory_order_relaxed); }

std::int64_t total() {
    std::int64_t sum = 0;
    for (const auto& c : counts) sum += c.load(std::memory_order_relaxed);
    return sum;
}

}  // namespace live_objects
