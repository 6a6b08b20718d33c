#pragma once
// The Linux side of a test under Wine: commands run there, on the files a test made, to make a folder
// fail as a real one fails (a full volume, a folder that refuses writing) or to change a file while
// the program reads it, as another program would. Wine runs a Linux program that CreateProcess is
// given. Mounting and the immutable attribute need root, as the test machines run Wine; where they
// cannot be had, active() is false and the test is skipped.
#include <cstdint>
#include <string>

// The Linux path of a Windows path; empty when not under Wine.
std::string unix_path(const std::wstring& windows_path);
// Runs `command` with /bin/sh and waits for it (at most 30 s); true when it exits with 0.
bool run_unix(const std::string& command);
// A path quoted for the shell.
std::string shell_quoted(const std::string& path);

// A folder in which nothing can be created, renamed or removed (the immutable attribute), while the
// object lives: every new file in it fails with "access denied", as in a read-only folder.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const std::wstring& folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool active() const { return active_; }

private:
    std::string path_;
    bool active_ = false;
};

// A volume of `bytes` (tmpfs) mounted over an empty folder while the object lives: a disk that fills.
class SmallVolume {
public:
    SmallVolume(const std::wstring& folder, uint64_t bytes);
    ~SmallVolume();
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;
    bool active() const { return active_; }

private:
    std::string path_;
    bool active_ = false;
};
