// How long a user waits for the main window: the first start in an empty folder (which deploys
// the store and extracts the effects) and later starts, beside the start of an empty Win32 program
// that only shows one window of the same size (the platform's own cost), and their ratio. Two moments
// of each start: the window visible, and the window usable (visible, its first paint done and its
// thread answering messages, so that a click is taken). Prints the figures.
//   startup_bench [PROGRAM.exe [REPEATS]]   (default: the program built beside this bench)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/bench_clock.h"
#include "core/platform/paths.h"
#include "tests/common/temp_dir.h"

namespace {

constexpr const wchar_t* program_class = L"LanxiForm";
constexpr const wchar_t* program_title = L"澜汐音效软件";
constexpr const wchar_t* empty_class = L"EmptyStartWindow";
constexpr const wchar_t* empty_title = L"empty start";

constexpr UINT answer_timeout_ms = 60000;

struct StartTimes {
    double visible = -1;
    double usable = -1;
};

// Starts a program and returns the milliseconds until its window is visible and until it is usable;
// closes it again.
StartTimes time_to_window(const std::wstring& program, const std::wstring& folder,
                          const wchar_t* window_class = program_class, const wchar_t* title = program_title) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    double start = now_ms();
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return {};
    HWND window = nullptr;
    while (now_ms() - start < 120000) {
        window = FindWindowW(window_class, title);
        if (window && IsWindowVisible(window)) break;
        Sleep(1);
    }
    StartTimes times;
    times.visible = now_ms() - start;
    // Answered once the start's own work and the first paint are behind the window's thread.
    DWORD_PTR ignored = 0;
    if (window && SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, answer_timeout_ms, &ignored))
        times.usable = now_ms() - start;
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (!window) return {};
    return times;
}

double median_of(const std::vector<StartTimes>& starts, double StartTimes::*moment) {
    std::vector<double> values;
    for (const StartTimes& t : starts) values.push_back(t.*moment);
    return spread_of(values).median;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring built = argc > 1 ? argv[1] : run_directory() + L"\\LanxiSoundboard.exe";
    int repeats = argc > 2 ? _wtoi(argv[2]) : 5;
    TempDir folder;
    std::wstring program = folder.file(L"LanxiSoundboard.exe");
    if (!CopyFileW(built.c_str(), program.c_str(), FALSE)) {
        std::fprintf(stderr, "cannot copy the program\n");
        return 1;
    }
    const std::wstring empty = run_directory() + L"\\empty_window.exe";
    const StartTimes first = time_to_window(program, folder.path());
    // Taken in turn, so that both meet the machine in the same state.
    std::vector<StartTimes> later, empty_starts;
    for (int i = 0; i < repeats; ++i) {
        later.push_back(time_to_window(program, folder.path()));
        empty_starts.push_back(time_to_window(empty, folder.path(), empty_class, empty_title));
    }
    const double visible = median_of(later, &StartTimes::visible), usable = median_of(later, &StartTimes::usable);
    const double empty_visible = median_of(empty_starts, &StartTimes::visible);
    const double empty_usable = median_of(empty_starts, &StartTimes::usable);
    std::printf("                                              visible     usable (painted, answering)\n");
    std::printf("first start, with deployment of store and effects: %8.1f ms %8.1f ms\n", first.visible, first.usable);
    std::printf("later start (median of %d):                       %8.1f ms %8.1f ms\n", repeats, visible, usable);
    std::printf("empty Win32 program (median of %d):               %8.1f ms %8.1f ms\n", repeats, empty_visible, empty_usable);
    std::printf("first-run deployment, estimated:                  %8.1f ms\n", first.usable - usable);
    std::printf("later start / empty program:                      %8.2f    %8.2f\n",
                empty_visible > 0 ? visible / empty_visible : 0.0, empty_usable > 0 ? usable / empty_usable : 0.0);
    return 0;
}
