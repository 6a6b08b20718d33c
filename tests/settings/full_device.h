#pragma once
// A write that fails because the disk is full, for real: under Wine, a path made a link to Linux's
// /dev/full, on which every write fails with ENOSPC (ERROR_DISK_FULL to the program). A Windows
// program can open the link but not delete it: it stays, and every write through it fails, until
// the owner removes it.
#include <string>

class FullDeviceLink {
public:
    // Makes `path` (which must not exist) such a link; made() says whether it could be (not where
    // the system is no Wine: the test is then skipped).
    explicit FullDeviceLink(std::wstring path);
    ~FullDeviceLink();
    FullDeviceLink(const FullDeviceLink&) = delete;
    FullDeviceLink& operator=(const FullDeviceLink&) = delete;

    bool made() const { return made_; }

private:
    std::wstring path_;
    bool made_ = false;
};
