#pragma once
// Prints the spread of a step's time over a number of runs, after a few warm-up runs.
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/common/bench_clock.h"

inline constexpr int bench_warm_up = 5;

// Prints the spread of samples taken elsewhere, in milliseconds.
inline void report_samples(const char* what, const std::vector<double>& samples) {
    const Spread s = spread_of(samples);
    std::printf("%-52s median %7.3f ms  low %7.3f  p90 %7.3f  high %7.3f  (%d runs)\n", what, s.median, s.low, s.p90,
                s.high, static_cast<int>(samples.size()));
}

inline void report(const char* what, int runs, const std::function<void()>& step) {
    for (int i = 0; i < bench_warm_up; ++i) step();
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        const double start = now_ms();
        step();
        samples.push_back(now_ms() - start);
    }
    report_samples(what, samples);
}
