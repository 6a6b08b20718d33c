#include "audio/end_own_process.h"

#include <windows.h>

void end_own_process(unsigned exit_code) {
    // By process id, so another running copy of the same program file is never hit.
    DWORD id = GetCurrentProcessId();
    for (int attempt = 0; attempt < 100; ++attempt) {
        HANDLE self = OpenProcess(PROCESS_TERMINATE, FALSE, id);
        if (self) {
            TerminateProcess(self, exit_code);
            CloseHandle(self);
        }
    }
    TerminateProcess(GetCurrentProcess(), exit_code);
    ExitProcess(exit_code);
}
