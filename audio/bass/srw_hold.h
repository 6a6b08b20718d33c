#pragma once
// Holds a slim reader/writer lock for one scope, released on every way out of it.
#include <windows.h>

template <bool exclusive>
class SrwHold {
public:
    explicit SrwHold(SRWLOCK& lock) : lock_(lock) {
        if constexpr (exclusive) AcquireSRWLockExclusive(&lock_);
        else AcquireSRWLockShared(&lock_);
    }
    ~SrwHold() {
        if constexpr (exclusive) ReleaseSRWLockExclusive(&lock_);
        else ReleaseSRWLockShared(&lock_);
    }
    SrwHold(const SrwHold&) = delete;
    SrwHold& operator=(const SrwHold&) = delete;

private:
    SRWLOCK& lock_;
};

using ExclusiveHold = SrwHold<true>;
using SharedHold = SrwHold<false>;
