#pragma once
// Where a stream's bytes come from: a file, the caller's memory, or a download in progress.
// Decoders read through this so that they never need the whole input at once.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/platform/unique_handle.h"

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `n` bytes at `offset`. Fewer come back only at the end of the data or, for a
    // download, where the bytes received so far end; never blocks.
    virtual size_t read(uint64_t offset, void* dst, size_t n) = 0;
    // The total size; for a download of unknown length, what has arrived so far.
    virtual uint64_t size() const = 0;
    // False while size() is only what has arrived of a download of unknown length.
    virtual bool size_known() const { return true; }
    // True once every byte is there (always, except for a download in progress).
    virtual bool complete() const { return true; }
    // Waits until the first `bytes` bytes are there or the download has ended.
    virtual void wait_for(uint64_t /*bytes*/) {}
    // Names these very bytes: the same text only while they are unchanged (a file's path, window,
    // size and last write). Empty when nothing can say so (memory, downloads).
    virtual std::wstring identity() const { return {}; }
    // The same bytes opened afresh, for another reader; nullptr when that cannot be done.
    virtual std::unique_ptr<ByteSource> reopen() const { return nullptr; }
};

// A window of a file, read with positioned reads: opening it reads nothing but the file's size.
class FileSource : public ByteSource {
public:
    // nullptr when the file cannot be opened. `length` 0 means "to the end of the file".
    static std::unique_ptr<FileSource> open(const std::wstring& path, uint64_t offset, uint64_t length);
    // The same from the file's attributes alone (a fraction of an open's cost): the file is opened
    // by the first read, and reads nothing unless it is then still the file described here.
    static std::unique_ptr<FileSource> open_on_first_read(const std::wstring& path, uint64_t offset, uint64_t length);
    size_t read(uint64_t offset, void* dst, size_t n) override;
    uint64_t size() const override { return size_; }
    std::wstring identity() const override { return identity_; }
    std::unique_ptr<ByteSource> reopen() const override;

private:
    // Sets the window and the identity from the file's whole size and last write; false when the
    // window starts past the end.
    bool describe(const std::wstring& path, uint64_t offset, uint64_t length, uint64_t total, const FILETIME& written);
    bool ensure_open();

    std::wstring path_;
    SRWLOCK opening_ = SRWLOCK_INIT;
    bool open_tried_ = false;  // under opening_, for a source opened on its first read
    UniqueFile file_;
    uint64_t base_ = 0;
    uint64_t size_ = 0;
    std::wstring identity_;
};

// Bytes that the caller keeps in memory for as long as the stream lives.
class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* bytes, uint64_t size) : bytes_(bytes), size_(size) {}
    size_t read(uint64_t offset, void* dst, size_t n) override;
    uint64_t size() const override { return size_; }

private:
    const uint8_t* bytes_;
    uint64_t size_;
};
