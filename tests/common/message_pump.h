#pragma once
// Lets a test's windows and timers run for a while on the test's own thread.
#include <windows.h>

#include <functional>

// Dispatches the thread's messages for `milliseconds`.
void pump_messages_for(DWORD milliseconds);
// Dispatches messages until `done` returns true or `timeout_ms` passed; returns `done()`.
bool pump_messages_until(const std::function<bool()>& done, DWORD timeout_ms);
