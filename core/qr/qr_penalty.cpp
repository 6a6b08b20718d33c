#include "core/qr/qr_penalty.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>

#include "core/qr/qr_code.h"

namespace {

constexpr int kShortestRun = 5;
constexpr int kRunPenalty = 3;          // for a run of five, one more for each module past five
constexpr int kBlockPenalty = 3;        // for each 2 x 2 block of one colour (overlapping ones too)
constexpr int kFinderLikePenalty = 40;  // for each pattern a reader could take for a finder
constexpr int kBalancePenalty = 10;     // for each 5 % of dark modules away from 50 %
constexpr int kFinderLightSide = 4;

// One row or column (`stride` apart in `modules`) as runs of one colour: the finder-like pattern is
// the runs dark 1, light 1, dark 3, light 1, dark 1.
int line_penalty(const uint8_t* first, ptrdiff_t stride, int size) {
    int run[qr_size_of_version(kQrMaxVersion)];  // a plain array: this is the encoder's inner loop
    int count = 0;
    run[0] = 1;
    for (int i = 1; i < size; ++i) {
        if (first[i * stride] == first[(i - 1) * stride]) ++run[count];
        else run[++count] = 1;
    }
    ++count;

    int penalty = 0;
    const bool first_dark = first[0] != 0;
    for (int k = 0; k < count; ++k) {
        if (run[k] >= kShortestRun) penalty += kRunPenalty + run[k] - kShortestRun;
        const bool dark = first_dark == (k % 2 == 0);
        if (!dark || run[k] != 3 || k < 2 || k + 2 >= count) continue;
        if (run[k - 2] != 1 || run[k - 1] != 1 || run[k + 1] != 1 || run[k + 2] != 1) continue;
        // Light on a side: a run of four, or the run reaching the edge (the quiet zone is light).
        const bool light_before = k - 3 <= 0 || run[k - 3] >= kFinderLightSide;
        const bool light_after = k + 3 >= count - 1 || run[k + 3] >= kFinderLightSide;
        if (light_before || light_after) penalty += kFinderLikePenalty;
    }
    return penalty;
}

}  // namespace

int qr_penalty(std::span<const uint8_t> modules, int size) {
    assert(size > 0 && size <= qr_size_of_version(kQrMaxVersion));
    assert(modules.size() == static_cast<size_t>(size) * static_cast<size_t>(size));
    const uint8_t* const grid = modules.data();
    int penalty = 0;
    for (int line = 0; line < size; ++line) {
        penalty += line_penalty(grid + static_cast<ptrdiff_t>(line) * size, 1, size);
        penalty += line_penalty(grid + line, size, size);
    }

    for (int y = 0; y + 1 < size; ++y) {
        const uint8_t* const top = grid + static_cast<ptrdiff_t>(y) * size;
        const uint8_t* const bottom = top + size;
        for (int x = 0; x + 1 < size; ++x)
            if (top[x] == top[x + 1] && top[x] == bottom[x] && top[x] == bottom[x + 1]) penalty += kBlockPenalty;
    }

    const auto total = static_cast<int>(modules.size());
    const auto dark = static_cast<int>(std::count_if(modules.begin(), modules.end(), [](uint8_t m) { return m != 0; }));
    penalty += kBalancePenalty * (std::abs(20 * dark - 10 * total) / total);
    return penalty;
}
