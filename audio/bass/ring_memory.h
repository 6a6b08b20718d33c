#pragma once
// The memory of the streams' rings, handed on from a closed stream to the next one. Every click
// opens a stream while the last one's is still being closed: a fresh ring's pages, asked of the system
// each time, cost a play a tenth of a millisecond under Wine. A few blocks are kept, no more.
#include <cstddef>
#include <memory>

namespace ring_memory {

// A block of `floats` floats, its contents unset.
std::unique_ptr<float[]> take(size_t floats);
// Back from a ring that no longer needs it (null is ignored).
void give(std::unique_ptr<float[]> block, size_t floats);

}  // namespace ring_memory
