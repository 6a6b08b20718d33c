#pragma once
// Runs this very test program again with other arguments, for work a test needs done in a process
// of its own (one that a test seam kills on purpose, for example).
#include <string>

// Waits for it to end and gives its exit code; -1 when it could not be started.
int run_self(const std::wstring& arguments);
