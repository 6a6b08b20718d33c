#pragma once
// Terminates the program's own process at once, with exit code 0, running nothing after it.
[[noreturn]] void end_own_process();
