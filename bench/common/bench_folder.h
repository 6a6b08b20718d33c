#pragma once
// A folder of the benchmark's own for the files it plays, under the system's temporary folder.
#include <windows.h>

#include <string>

// "<temp>\<name>-<process id>\", made if missing; the caller removes it when done.
inline std::wstring bench_folder(const std::wstring& name) {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    std::wstring folder = std::wstring(base) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}
