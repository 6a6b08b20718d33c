/*
 * Builds the progress bar's time-left text and its warning flag from a position and a length in
 * seconds.
 */
#include "core/text/time_left.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <cstdio>

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr std::string_view kLoopMark = "循环 ";

}  // namespace

TimeLeft time_left(double position, double length, bool loops) {
    // A NaN, an infinite value, a negative position or an unknown length gives an empty result.
    if (!(length > 0) || !(position >= 0) || !std::isfinite(length) || !std::isfinite(position)) return {};
    const double left = std::max(length - position, 0.0);
    // Rounded up: "-0:00" only once the effect has ended.
    const auto whole = static_cast<long long>(std::ceil(left));
    char text[32];
    // Example: position 70.2 of 200 leaves 129.8, which rounds up to 130 and is written "-2:10".
    std::snprintf(text, sizeof text, "-%lld:%02lld", whole / kSecondsPerMinute, whole % kSecondsPerMinute);
    TimeLeft result;
    result.text = loops ? std::string(kLoopMark) + text : std::string(text);
    result.warning = !loops && length > kWarnedEffectSeconds && left <= kWarningSeconds;
    return result;
}
