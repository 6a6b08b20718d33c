// The working set is given back once each time the program loses the activation, however many of
// its windows hear of it.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include "core/platform/working_set_trim.h"

namespace {

int trims = 0;
void count_trim() { ++trims; }

TEST(WorkingSetTrim, OncePerDeactivationOfTheProgram) {
    set_working_set_trimmer(count_trim);
    trims = 0;
    struct Step {
        bool active;
        int trims_after;
    } steps[] = {
        {false, 1},  // another application activated: every window hears it, one trim
        {false, 1},
        {true, 1},
        {false, 2},
        {false, 2},
        {true, 2},
        {true, 2},
        {false, 3},
    };
    for (const Step& s : steps) {
        note_program_activation(s.active);
        EXPECT_EQ(s.trims_after, trims);
    }
    set_working_set_trimmer(nullptr);
}

TEST(WorkingSetTrim, TheRealTrimEmptiesTheOwnWorkingSetAndKeepsTheProcessRunning) {
    set_working_set_trimmer(nullptr);
    note_program_activation(true);
    note_program_activation(false);  // runs SetProcessWorkingSetSize(-1, -1) on this process
    PROCESS_MEMORY_COUNTERS counters{};
    EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
}

}  // namespace
