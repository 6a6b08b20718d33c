#include "audio/end_own_process.h"

#include <windows.h>

void end_own_process() {
    // By process id, so another running copy of the same program file is never hit.
    DWORD id = GetCurrentProcessId();
    for (int attempt = 0; attempt < 100; ++attempt) {
        HANDLE self = OpenProcess(PROCESS_TERMINATE, FALSE, id);
        if (self) {
            TerminateProcess(self, 0);
            CloseHandle(self);
        }
    }
    TerminateProcess(GetCurrentProcess(), 0);
    ExitProcess(0);
}
