#include "tests/common/unix_side.h"

#include <windows.h>

#include "core/platform/file_io.h"
#include "core/text/utf16.h"

std::string unix_path(const std::wstring& windows_path) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    auto to_unix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!to_unix) return {};
    char* name = to_unix(windows_path.c_str());
    if (!name) return {};
    std::string path = name;
    HeapFree(GetProcessHeap(), 0, name);
    return path;
}

std::string shell_quoted(const std::string& path) {
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

namespace {

// How long a command may take before it counts as failed.
constexpr DWORD kCommandTimeoutMs = 30000;

// Starts `/bin/sh -c command`. Wine runs a Linux program without giving a process handle back, so
// the caller learns its end from a file the shell writes last.
bool start_shell(const std::string& command) {
    // Windows' rules split the line: one quoted argument for sh, in which a double quote is escaped.
    std::string line = "/bin/sh -c \"";
    for (char c : command) {
        if (c == '"') line += '\\';
        line += c;
    }
    line += "\"";
    std::wstring wide = to_utf16(line);
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return false;
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);
    return true;
}

}  // namespace

bool run_unix(const std::string& command) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    static int runs = 0;
    const std::wstring status = std::wstring(folder) + L"unix-status-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++runs);
    const std::string status_unix = unix_path(status);
    if (status_unix.empty()) return false;
    // The status is written under another name and renamed, so that it is whole once it is there.
    const std::string written = shell_quoted(status_unix + ".part");
    if (!start_shell("(" + command + "); echo $? > " + written + " && mv " + written + " " + shell_quoted(status_unix))) return false;
    for (DWORD waited = 0; GetFileAttributesW(status.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 10) {
        if (waited >= kCommandTimeoutMs) return false;
        Sleep(10);
    }
    std::optional<std::vector<uint8_t>> code = read_file(status);
    DeleteFileW(status.c_str());
    return code && !code->empty() && (*code)[0] == '0' && (code->size() == 1 || (*code)[1] == '\n');
}

UnwritableFolder::UnwritableFolder(const std::wstring& folder) : path_(unix_path(folder)) {
    active_ = !path_.empty() && run_unix("chattr +i " + shell_quoted(path_) + " 2>/dev/null");
}

UnwritableFolder::~UnwritableFolder() {
    if (active_) run_unix("chattr -i " + shell_quoted(path_));
}

SmallVolume::SmallVolume(const std::wstring& folder, uint64_t bytes) : path_(unix_path(folder)) {
    active_ = !path_.empty() &&
              run_unix("mount -t tmpfs -o size=" + std::to_string(bytes) + " tmpfs " + shell_quoted(path_) + " 2>/dev/null");
}

SmallVolume::~SmallVolume() {
    if (active_) run_unix("umount -l " + shell_quoted(path_));
}
