/*
 * Compares stored numbers within 1e-7 and converts them to int by truncation with saturation.
 */
#include "core/store/numeric.h"

#include <cmath>
#include <limits>

namespace {
constexpr double tolerance = 1e-7;
}

bool numbers_equal(double a, double b) { return std::fabs(a - b) <= tolerance; }

bool number_is_nonzero(double value) { return std::fabs(value) > tolerance; }

int number_as_integer(double value) {
    // NaN gives 0. For example, -2.9 truncates to -2 and 3e10 saturates to the int maximum.
    if (std::isnan(value)) return 0;
    double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}
