#include "core/qr/qr_penalty.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdlib>

namespace {

constexpr int kShortestRun = 5;
constexpr int kRunPenalty = 3;          // for a run of five, one more for each module past five
constexpr int kBlockPenalty = 3;        // for each 2 x 2 block of one colour (overlapping ones too)
constexpr int kFinderLikePenalty = 40;  // for each pattern a reader could take for a finder
constexpr int kBalancePenalty = 10;     // for each 5 % of dark modules away from 50 %
constexpr std::array<bool, 7> kFinderLike = {true, false, true, true, true, false, true};
constexpr int kFinderLightSide = 4;

// One row or column, its modules read through `dark_at(i)`.
template <class DarkAt>
int line_penalty(int size, DarkAt dark_at) {
    int penalty = 0;
    int run = 1;
    for (int i = 1; i <= size; ++i) {
        if (i < size && dark_at(i) == dark_at(i - 1)) {
            ++run;
            continue;
        }
        if (run >= kShortestRun) penalty += kRunPenalty + run - kShortestRun;
        run = 1;
    }

    const auto light_from = [&](int from) {
        for (int i = from; i < from + kFinderLightSide; ++i)
            if (i >= 0 && i < size && dark_at(i)) return false;
        return true;
    };
    const int pattern = static_cast<int>(kFinderLike.size());
    for (int start = 0; start + pattern <= size; ++start) {
        bool matches = true;
        for (int i = 0; i < pattern && matches; ++i) matches = dark_at(start + i) == kFinderLike[static_cast<size_t>(i)];
        if (matches && (light_from(start - kFinderLightSide) || light_from(start + pattern)))
            penalty += kFinderLikePenalty;
    }
    return penalty;
}

}  // namespace

int qr_penalty(std::span<const uint8_t> modules, int size) {
    assert(size > 0 && modules.size() == static_cast<size_t>(size) * static_cast<size_t>(size));
    const auto dark_at = [&](int x, int y) { return modules[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] != 0; };
    int penalty = 0;
    for (int line = 0; line < size; ++line) {
        penalty += line_penalty(size, [&](int x) { return dark_at(x, line); });
        penalty += line_penalty(size, [&](int y) { return dark_at(line, y); });
    }

    int dark = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            dark += dark_at(x, y) ? 1 : 0;
            if (x + 1 < size && y + 1 < size) {
                const bool colour = dark_at(x, y);
                if (dark_at(x + 1, y) == colour && dark_at(x, y + 1) == colour && dark_at(x + 1, y + 1) == colour)
                    penalty += kBlockPenalty;
            }
        }

    const int total = size * size;
    penalty += kBalancePenalty * (std::abs(20 * dark - 10 * total) / total);
    return penalty;
}
