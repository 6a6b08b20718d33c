// Stands for another process that holds the program's running mark and answers nothing: owns the
// mark, shows no window, prints "holding" once it does and keeps it until it is ended.
#include <windows.h>

#include <cstdio>

#include "app/one_copy.h"

int main() {
    HANDLE mark = CreateMutexW(nullptr, TRUE, kRunningMarkName);
    if (!mark || GetLastError() == ERROR_ALREADY_EXISTS) return 1;
    std::puts("holding");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
