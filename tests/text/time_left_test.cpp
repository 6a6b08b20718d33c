// The progress bar's readout: the time left, rounded up, and the warning near the end of a long effect.
#include <gtest/gtest.h>

#include <limits>

#include "core/text/time_left.h"

namespace {

struct Case {
    double position, length;
    bool loops;
    TimeLeft expected;
};

TEST(TimeLeftTest, ReadsAsTheBarShowsIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 7, false, {"-0:07", false}},
        {0.2, 7, false, {"-0:07", false}},       // rounded up: a started second still counts
        {6.5, 7, false, {"-0:01", false}},       // short effects never warn
        {7, 7, false, {"-0:00", false}},
        {8, 7, false, {"-0:00", false}},         // past the estimated end
        {0, 125, false, {"-2:05", false}},
        {4.9, 15, false, {"-0:11", false}},
        {10, 15, false, {"-0:05", true}},        // the last five seconds of a long effect
        {14.5, 15, false, {"-0:01", true}},
        {9.9, 10, false, {"-0:01", false}},      // exactly 10 s is not longer than 10 s
        {10, 15, true, {"循环 -0:05", false}},   // a loop has no end to warn of
        {0, 0, false, {}},                       // length not known
        {1, -1, false, {}},
        {nan, 5, false, {}},
        {1, std::numeric_limits<double>::infinity(), false, {}},
        {0, 3600 * 2, false, {"-120:00", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.length << (c.loops ? " looping" : ""));
        EXPECT_EQ(time_left(c.position, c.length, c.loops), c.expected);
    }
}

}  // namespace
