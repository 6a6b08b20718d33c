#include "audio/bass/ring_memory.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "audio/bass/srw_hold.h"

namespace {

// Enough for a click's new stream, the one it cuts off and a couple more being closed.
constexpr size_t kKeptBlocks = 4;

struct Block {
    std::unique_ptr<float[]> floats;
    size_t size = 0;
};

struct Kept {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<Block> blocks;  // under lock
};

Kept& kept() {
    static Kept* k = new Kept();  // never destroyed: rings may be closed while the process ends
    return *k;
}

}  // namespace

namespace ring_memory {

std::unique_ptr<float[]> take(size_t floats) {
    Kept& k = kept();
    {
        ExclusiveHold hold(k.lock);
        for (auto it = k.blocks.begin(); it != k.blocks.end(); ++it) {
            if (it->size != floats) continue;
            std::unique_ptr<float[]> block = std::move(it->floats);
            k.blocks.erase(it);
            return block;
        }
    }
    return std::make_unique_for_overwrite<float[]>(floats);
}

void give(std::unique_ptr<float[]> block, size_t floats) {
    if (!block) return;
    Kept& k = kept();
    ExclusiveHold hold(k.lock);
    if (k.blocks.size() >= kKeptBlocks) return;  // `block` is freed on the way out
    if (k.blocks.capacity() < kKeptBlocks) k.blocks.reserve(kKeptBlocks);
    k.blocks.push_back(Block{std::move(block), floats});
}

}  // namespace ring_memory
