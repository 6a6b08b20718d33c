#pragma once
// Timing for the benchmark programs: a millisecond clock and the spread of a set of samples.
#include <windows.h>

#include <algorithm>
#include <vector>

inline double now_ms() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct Spread {
    double median, low, p90, high;
};

inline Spread spread_of(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front(), samples[samples.size() * 9 / 10], samples.back()};
}
