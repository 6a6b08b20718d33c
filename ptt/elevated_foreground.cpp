/*
 * Decides whether keys this process sends can reach the window in front by comparing token
 * elevation. It reads this process's token first, then opens the foreground process with limited
 * query rights and reads that token too.
 */
#include "ptt/elevated_foreground.h"

#include <windows.h>

#include "core/platform/unique_handle.h"

namespace {

enum class Elevation { elevated, not_elevated, unknown };

Elevation elevation_of(HANDLE process) {
    HANDLE raw_token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &raw_token)) return Elevation::unknown;
    UniqueKernelHandle token(raw_token);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof(elevation), &size)) return Elevation::unknown;
    return elevation.TokenIsElevated ? Elevation::elevated : Elevation::not_elevated;
}

}  // namespace

bool foreground_out_of_reach() {
    HWND front = GetForegroundWindow();
    if (!front) return false;
    DWORD process_id = 0;
    GetWindowThreadProcessId(front, &process_id);
    // No process behind the window, or a window of this process: input reaches it.
    if (process_id == 0 || process_id == GetCurrentProcessId()) return false;
    if (elevation_of(GetCurrentProcess()) == Elevation::elevated) return false;
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
    // A process this one may not query is beyond its reach for input too.
    if (!process) return true;
    // An elevation read as unknown counts as out of reach too; only a token read as not elevated
    // gives false.
    return elevation_of(process.get()) != Elevation::not_elevated;
}
