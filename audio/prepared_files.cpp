#include "audio/prepared_files.h"

#include <windows.h>

#include <thread>

#include "audio/decoding/audio_container.h"
#include "audio/file_level.h"
#include "core/platform/file_io.h"

namespace {

// Enough for every container's signature, an Ogg stream's first page among them.
constexpr size_t kSignatureBytes = 4096;

}  // namespace

void prepare_files(std::vector<std::wstring> paths) {
    if (paths.empty()) return;
    // Ends with the process. Only the files slow to open are opened: the others gain nothing, and
    // opening them would load their codecs beside the program's first play.
    std::thread([paths = std::move(paths)] {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
        for (const std::wstring& path : paths) {
            std::optional<std::vector<uint8_t>> head = read_file_start(path, kSignatureBytes);
            if (head && opens_slowly(sniff_container(*head))) file_decodes(path);
        }
    }).detach();
}
