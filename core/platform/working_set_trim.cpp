#include "core/platform/working_set_trim.h"

#include <windows.h>

namespace {

// Emptying the own working set directly: nothing is written to a system folder or started.
void empty_own_working_set() {
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

void (*trimmer)() = empty_own_working_set;
bool trimmed_since_activation = false;  // touched on the user-interface thread only

}  // namespace

void note_program_activation(bool active) {
    if (active) {
        trimmed_since_activation = false;
    } else if (!trimmed_since_activation) {
        trimmed_since_activation = true;
        trimmer();
    }
}

void set_working_set_trimmer(void (*replacement)()) { trimmer = replacement ? replacement : empty_own_working_set; }
