#include "tests/settings/full_device.h"

#include <windows.h>

#include <string>

#include "core/platform/unique_handle.h"
#include "core/text/utf16.h"

namespace {

// Wine's own export: the Linux path of a Windows one (heap-allocated), the file itself need not exist.
using UnixNameFunction = char* (*)(const wchar_t* dos_name);

constexpr int poll_tries = 500;
constexpr DWORD poll_ms = 20;

std::string unix_name_of(const std::wstring& path) {
    auto unix_name = reinterpret_cast<UnixNameFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unix_name) return {};
    char* name = unix_name(path.c_str());
    if (!name) return {};
    std::string result = name;
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Wine starts a Linux program as it would a Windows one; its handle cannot be waited for.
bool start_linux_program(const wchar_t* program, std::wstring command) {
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return false;
    UniqueKernelHandle process_handle(process.hProcess), thread_handle(process.hThread);
    return true;
}

// The link's name is listed (its attributes cannot be read: it is a device).
bool listed(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

bool wait_until_listed(const std::wstring& path, bool wanted) {
    for (int tries = 0; tries < poll_tries; ++tries) {
        if (listed(path) == wanted) return true;
        Sleep(poll_ms);
    }
    return false;
}

}  // namespace

FullDeviceLink::FullDeviceLink(std::wstring path) : path_(std::move(path)) {
    const std::string target = unix_name_of(path_);
    made_ = !target.empty() && start_linux_program(L"Z:\\bin\\ln", L"ln -s /dev/full \"" + to_utf16(target) + L"\"") &&
            wait_until_listed(path_, true);
}

FullDeviceLink::~FullDeviceLink() {
    if (!made_) return;
    if (start_linux_program(L"Z:\\bin\\rm", L"rm -f \"" + to_utf16(unix_name_of(path_)) + L"\"")) wait_until_listed(path_, false);
}
