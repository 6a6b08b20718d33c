#pragma once
// One owner for a handle. A traits type says what the handle is, which value means "none" and how
// the handle is released; traits that name a LiveKind also count the handle among the live objects.
//
//   struct EventTraits {
//       using Handle = HANDLE;
//       static Handle invalid() { return nullptr; }
//       static void close(Handle h) { CloseHandle(h); }
//   };
//   using UniqueEvent = UniqueHandle<EventTraits>;
#include <windows.h>

#include <utility>

#include "core/platform/live_objects.h"

template <typename Traits>
concept CountedHandleTraits = requires { Traits::live_kind; };

template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : handle_(h) { count_created(); }
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Traits::invalid())) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, Traits::invalid());
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::invalid(); }

    // Gives the handle up without releasing it; the caller owns it from now on.
    Handle release() {
        if (*this) count_destroyed();
        return std::exchange(handle_, Traits::invalid());
    }
    void reset(Handle h = Traits::invalid()) {
        if (*this) {
            Traits::close(handle_);
            count_destroyed();
        }
        handle_ = h;
        count_created();
    }

private:
    void count_created() const {
        if constexpr (CountedHandleTraits<Traits>)
            if (*this) live_objects::created(Traits::live_kind);
    }
    void count_destroyed() const {
        if constexpr (CountedHandleTraits<Traits>) live_objects::destroyed(Traits::live_kind);
    }

    Handle handle_ = Traits::invalid();
};

// Kernel objects (threads, events, processes, mappings): none is null.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { CloseHandle(h); }
};
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;

// Files from CreateFileW: none is INVALID_HANDLE_VALUE.
struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) { CloseHandle(h); }
};
using UniqueFile = UniqueHandle<FileHandleTraits>;
