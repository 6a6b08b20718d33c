/*
 * Makes a new folder under the system temporary path, named by process id and a rising counter,
 * trying up to 1000 names before it aborts; the destructor deletes the folder and everything in it
 * through the shell, silently.
 */
#include "tests/common/temp_dir.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

TempDir::TempDir() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    static unsigned counter = 0;
    constexpr int attempts = 1000;  // an unwritable temporary folder ends the test, not a loop
    for (int i = 0; i < attempts; ++i) {
        path_ = std::wstring(base) + L"soundboard-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        // An existing name fails here, so the loop moves on to the next counter value.
        if (CreateDirectoryW(path_.c_str(), nullptr)) return;
    }
    std::fprintf(stderr, "TempDir: cannot create a folder under %ls\n", base);
    std::abort();
}

TempDir::~TempDir() {
    std::wstring from = path_ + L'\0';  // SHFileOperation wants a double-null-terminated list
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
}
