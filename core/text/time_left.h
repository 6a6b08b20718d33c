#pragma once
// What the progress bar says while an effect plays: the time left as "-m:ss", and whether the end is
// near enough to warn. A looping effect shows the time to its seam and never warns: it does not end.
#include <string>

// An effect at least this long warns in its last seconds; a shorter one is over too soon to matter.
inline constexpr double kWarnedEffectSeconds = 10;
inline constexpr double kWarningSeconds = 5;

struct TimeLeft {
    std::string text;  // empty when nothing is known to play
    bool warning = false;

    bool operator==(const TimeLeft&) const = default;
};

// `position` and `length` in seconds; `length` 0 when not known.
TimeLeft time_left(double position, double length, bool loops);
