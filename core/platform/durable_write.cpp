/*
 * Writes a file by way of a temporary file beside the target: the bytes are written, the temporary
 * file is flushed, and it is renamed over the target with write-through. Each stage is reported to
 * an optional hook. write_and_flush holds the temporary file's handle, so the handle is closed
 * before the rename.
 */
#include "core/platform/durable_write.h"

#include <windows.h>

#include <algorithm>

#include "core/platform/unique_handle.h"

namespace {

void (*write_point_hook)(WritePoint) = nullptr;

void reach(WritePoint point) {
    if (write_point_hook) write_point_hook(point);
}

bool write_all(HANDLE file, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        DWORD put = 0;
        // Each WriteFile call takes at most 1 GiB, because its length is a DWORD; a call that
        // writes 0 bytes counts as a failure, so the loop cannot spin forever.
        DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        if (!WriteFile(file, bytes, want, &put, nullptr) || put == 0) return false;
        bytes += put;
        size -= put;
    }
    return true;
}

bool write_and_flush(const std::wstring& path, std::span<const uint8_t> bytes) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    reach(WritePoint::temporary_created);
    // The split exists only to give the hook a point midway: 5 bytes are written as 2 and then 3.
    // Empty input writes nothing and still succeeds.
    size_t half = bytes.size() / 2;
    if (!write_all(file.get(), bytes.data(), half)) return false;
    reach(WritePoint::half_written);
    if (!write_all(file.get(), bytes.data() + half, bytes.size() - half)) return false;
    reach(WritePoint::fully_written);
    // The rename must not reach the disk before the bytes do.
    if (!FlushFileBuffers(file.get())) return false;
    reach(WritePoint::flushed);
    return true;
}

}  // namespace

std::wstring temporary_path_of(const std::wstring& path) { return path + L".new"; }

bool write_file_durably(const std::wstring& path, std::span<const uint8_t> bytes, bool replace) {
    reach(WritePoint::starting);
    std::wstring temporary = temporary_path_of(path);
    DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    // When replace is false and a file already exists at path, MoveFileExW fails, and the
    // temporary file is deleted.
    if (!write_and_flush(temporary, bytes) || !MoveFileExW(temporary.c_str(), path.c_str(), flags)) {
        const DWORD error = GetLastError();  // the caller's reason, not the clean-up's
        DeleteFileW(temporary.c_str());
        SetLastError(error);
        return false;
    }
    reach(WritePoint::replaced);
    return true;
}

void set_write_point_hook(void (*hook)(WritePoint point)) { write_point_hook = hook; }
