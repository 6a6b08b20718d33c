#pragma once
// One owner for a Win32 handle: the handle is released by the deleter when the owner goes away.
#include <windows.h>
#include <utility>

template <typename Handle, auto Release, Handle Invalid = Handle{}>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : handle_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Invalid; }
    Handle release() { return std::exchange(handle_, Invalid); }
    void reset(Handle h = Invalid) {
        if (handle_ != Invalid) Release(handle_);
        handle_ = h;
    }

private:
    Handle handle_ = Invalid;
};

inline void close_win32_handle(HANDLE h) { CloseHandle(h); }

// Kernel objects (threads, events, processes): invalid is null.
using UniqueKernelHandle = UniqueHandle<HANDLE, close_win32_handle>;
// File handles from CreateFileW: invalid is INVALID_HANDLE_VALUE, which is not a constant expression,
// so files get their own small owner.
class UniqueFile {
public:
    UniqueFile() = default;
    explicit UniqueFile(HANDLE h) : handle_(h) {}
    ~UniqueFile() { reset(); }
    UniqueFile(UniqueFile&& o) noexcept : handle_(std::exchange(o.handle_, INVALID_HANDLE_VALUE)) {}
    UniqueFile& operator=(UniqueFile&& o) noexcept {
        if (this != &o) { reset(); handle_ = std::exchange(o.handle_, INVALID_HANDLE_VALUE); }
        return *this;
    }
    UniqueFile(const UniqueFile&) = delete;
    UniqueFile& operator=(const UniqueFile&) = delete;
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
    void reset() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};
