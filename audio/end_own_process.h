#pragma once
// Terminates the program's own process at once, running nothing after it.

// The exit code of a start that could not go on (the audio library could not be deployed, the main
// window could not be made); a normal close exits with 0.
inline constexpr unsigned failed_start_exit_code = 1;

[[noreturn]] void end_own_process(unsigned exit_code);
