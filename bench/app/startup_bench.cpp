// How long a user waits for the main window: the first start in an empty folder (which deploys
// the store and extracts the effects) and later starts, beside the start of an empty Win32 program
// that only shows one window of the same size (the platform's own cost), and their ratio. Prints the
// figures.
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

// Starts a program and returns the milliseconds until its window is visible; closes it again.
double time_to_window(const std::wstring& program, const std::wstring& folder,
                      const wchar_t* window_class = program_class, const wchar_t* title = program_title) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    double start = now_ms();
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return -1;
    HWND window = nullptr;
    while (now_ms() - start < 120000) {
        window = FindWindowW(window_class, title);
        if (window && IsWindowVisible(window)) break;
        Sleep(1);
    }
    double elapsed = now_ms() - start;
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return window ? elapsed : -1;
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
    double first = time_to_window(program, folder.path());
    // Taken in turn, so that both meet the machine in the same state.
    std::vector<double> later, empty_starts;
    for (int i = 0; i < repeats; ++i) {
        later.push_back(time_to_window(program, folder.path()));
        empty_starts.push_back(time_to_window(empty, folder.path(), empty_class, empty_title));
    }
    double median = spread_of(later).median;
    double empty_median = spread_of(empty_starts).median;
    std::printf("first start, with deployment of store and effects: %8.1f ms to the main window\n", first);
    std::printf("later start (median of %d):                       %8.1f ms to the main window\n", repeats, median);
    std::printf("first-run deployment, estimated:                  %8.1f ms\n", first - median);
    std::printf("empty Win32 program (median of %d):               %8.1f ms to its window\n", repeats, empty_median);
    std::printf("later start / empty program:                      %8.2f\n",
                empty_median > 0 ? median / empty_median : 0.0);
    return 0;
}
