#include "audio/bass/byte_source.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<FileSource> FileSource::open(const std::wstring& path, uint64_t offset, uint64_t length) {
    // Others may read, replace or delete the file while it plays; a shortened file just ends sooner.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return nullptr;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return nullptr;
    uint64_t total = static_cast<uint64_t>(size.QuadPart);
    if (offset > total) return nullptr;
    auto source = std::make_unique<FileSource>();
    source->path_ = path;
    source->file_ = std::move(file);
    source->base_ = offset;
    source->size_ = length == 0 ? total - offset : std::min(length, total - offset);
    FILETIME written{};
    if (GetFileTime(source->file_.get(), nullptr, nullptr, &written)) {
        uint64_t time = uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime;
        source->identity_ = path + L"|" + std::to_wstring(offset) + L"|" + std::to_wstring(source->size_) + L"|" +
                            std::to_wstring(total) + L"|" + std::to_wstring(time);
    }
    return source;
}

std::unique_ptr<ByteSource> FileSource::reopen() const {
    // A window that ran to the end of the file is asked for by its size, which names the same bytes.
    return open(path_, base_, size_);
}

size_t FileSource::read(uint64_t offset, void* dst, size_t n) {
    if (offset >= size_) return 0;
    n = static_cast<size_t>(std::min<uint64_t>(n, size_ - offset));
    size_t done = 0;
    while (done < n) {
        OVERLAPPED at{};
        uint64_t where = base_ + offset + done;
        at.Offset = static_cast<DWORD>(where);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        DWORD got = 0;
        DWORD want = static_cast<DWORD>(std::min<size_t>(n - done, 1u << 30));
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
