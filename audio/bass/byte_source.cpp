/*
 * Reads byte windows of a file or of caller memory by offset. A FileSource records its window and
 * an identity string built from the path, window, whole size and last write time. open() opens the
 * file at once. open_on_first_read() reads only the attributes, and the first read opens the file
 * through ensure_open(), which builds the identity again from the open handle and gives no bytes
 * if it differs. Each read passes its own offset to ReadFile, so no file pointer is shared.
 */
#include "audio/bass/byte_source.h"

#include <algorithm>
#include <cstring>

#include "audio/bass/srw_hold.h"

namespace {

UniqueFile open_for_reading(const std::wstring& path) {
    // Others may read, replace or delete the file while it plays; a shortened file just ends sooner.
    return UniqueFile(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

}  // namespace

bool FileSource::describe(const std::wstring& path, uint64_t offset, uint64_t length, uint64_t total, const FILETIME& written) {
    if (offset > total) return false;
    path_ = path;
    base_ = offset;
    // The window is clamped to the file: with total 1000 and offset 100, a length of 0 or 2000
    // gives 900 and a length of 50 gives 50.
    size_ = length == 0 ? total - offset : std::min(length, total - offset);
    uint64_t time = uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime;
    identity_ = path + L"|" + std::to_wstring(offset) + L"|" + std::to_wstring(size_) + L"|" + std::to_wstring(total) + L"|" +
                std::to_wstring(time);
    return true;
}

std::unique_ptr<FileSource> FileSource::open(const std::wstring& path, uint64_t offset, uint64_t length) {
    UniqueFile file = open_for_reading(path);
    if (!file) return nullptr;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return nullptr;
    FILETIME written{};
    // A missing write time does not fail the open; it only empties the identity below.
    bool timed = GetFileTime(file.get(), nullptr, nullptr, &written) != 0;
    auto source = std::make_unique<FileSource>();
    if (!source->describe(path, offset, length, static_cast<uint64_t>(size.QuadPart), written)) return nullptr;
    if (!timed) source->identity_.clear();  // nothing can tell these bytes from others
    source->file_ = std::move(file);
    // Marked as tried, so ensure_open returns at once and never opens the file a second time.
    source->open_tried_ = true;
    return source;
}

std::unique_ptr<FileSource> FileSource::open_on_first_read(const std::wstring& path, uint64_t offset, uint64_t length) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    auto source = std::make_unique<FileSource>();
    uint64_t total = uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
    if (!source->describe(path, offset, length, total, data.ftLastWriteTime)) return nullptr;
    return source;
}

bool FileSource::ensure_open() {
    ExclusiveHold hold(opening_);
    // Only the first caller tries to open; a failed open stays failed for every later read.
    if (open_tried_) return static_cast<bool>(file_);
    open_tried_ = true;
    UniqueFile file = open_for_reading(path_);
    LARGE_INTEGER size{};
    FILETIME written{};
    if (!file || !GetFileSizeEx(file.get(), &size) || !GetFileTime(file.get(), nullptr, nullptr, &written)) return false;
    // Changed since it was described: these are not the bytes the caller was promised.
    FileSource now;
    // Passing size_ as the length rebuilds the same window, so the identities differ only if the
    // whole size or the last write changed.
    if (!now.describe(path_, base_, size_, static_cast<uint64_t>(size.QuadPart), written) || now.identity_ != identity_) return false;
    file_ = std::move(file);
    return true;
}

std::unique_ptr<ByteSource> FileSource::reopen() const {
    // A window that ran to the end of the file is asked for by its size, which names the same bytes.
    return open(path_, base_, size_);
}

size_t FileSource::read(uint64_t offset, void* dst, size_t n) {
    if (offset >= size_ || !ensure_open()) return 0;
    // Clamped to what is left of the window.
    n = static_cast<size_t>(std::min<uint64_t>(n, size_ - offset));
    size_t done = 0;
    while (done < n) {
        OVERLAPPED at{};
        uint64_t where = base_ + offset + done;
        at.Offset = static_cast<DWORD>(where);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        DWORD got = 0;
        // At most 1 GiB per call, so the count fits in a DWORD.
        DWORD want = static_cast<DWORD>(std::min<size_t>(n - done, 1u << 30));
        // An error, or zero bytes from a file that has shrunk, ends the loop with what was read so
        // far.
        if (!ReadFile(file_.get(), static_cast<uint8_t*>(dst) + done, want, &got, &at) || got == 0) break;
        done += got;
    }
    return done;
}

size_t MemorySource::read(uint64_t offset, void* dst, size_t n) {
    if (offset >= size_) return 0;
    n = static_cast<size_t>(std::min<uint64_t>(n, size_ - offset));
    std::memcpy(dst, bytes_ + offset, n);
    return n;
}
