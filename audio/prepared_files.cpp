#include "audio/prepared_files.h"

#include <windows.h>

#include <thread>

#include "audio/file_level.h"

void prepare_files(std::vector<std::wstring> paths) {
    if (paths.empty()) return;
    // Ends with the process; each file costs one opening of its decoder.
    std::thread([paths = std::move(paths)] {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
        for (const std::wstring& path : paths) file_decodes(path);
    }).detach();
}
