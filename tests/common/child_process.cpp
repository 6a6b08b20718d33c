/*
 * Starts another copy of this test executable with the given arguments and waits, without a time
 * limit, for it to end. It returns the child's exit code, or -1 when CreateProcessW fails.
 */
#include "tests/common/child_process.h"

#include <windows.h>

#include "core/platform/unique_handle.h"

int run_self(const std::wstring& arguments) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The executable path is quoted so that spaces in it keep it one argument. The arguments are
    // appended exactly as given.
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + arguments;
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return -1;
    UniqueKernelHandle process_handle(process.hProcess), thread_handle(process.hThread);
    WaitForSingleObject(process_handle.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process_handle.get(), &code);
    return static_cast<int>(code);
}
