// How long a user waits for the main window: the first start in an empty folder (which deploys
// the store and extracts the effects) and later starts, beside the start of an empty Win32 program
// that only shows one window of the same size (the platform's own cost), and their ratio. Two moments
// of each start: the window visible, and the window usable (visible, its first paint done and its
// thread answering messages, so that a click is taken). Prints the figures.
//   startup_bench [PROGRAM.exe [REPEATS [OTHER.exe]]]   (default: the program built beside this bench)
// OTHER.exe, another build of the program (an older one, say), is timed in the same turns.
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

// A copy of `built` in a folder of its own, started once there so that later starts find its files.
struct Subject {
    TempDir folder;
    std::wstring program;
    StartTimes first;
    std::vector<StartTimes> later;
};

bool prepare(Subject& subject, const std::wstring& built) {
    subject.program = subject.folder.file(L"LanxiSoundboard.exe");
    if (!CopyFileW(built.c_str(), subject.program.c_str(), FALSE)) return false;
    subject.first = time_to_window(subject.program, subject.folder.path());
    return true;
}

void print_row(const char* what, double visible, double usable) {
    std::printf("%-50s %8.1f ms %8.1f ms\n", what, visible, usable);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring built = argc > 1 ? argv[1] : run_directory() + L"\\LanxiSoundboard.exe";
    const int repeats = argc > 2 ? _wtoi(argv[2]) : 5;
    Subject program, other;
    const bool with_other = argc > 3;
    if (!prepare(program, built) || (with_other && !prepare(other, argv[3]))) {
        std::fprintf(stderr, "cannot copy the program\n");
        return 1;
    }
    const std::wstring empty = run_directory() + L"\\empty_window.exe";
    TempDir empty_folder;
    // Taken in turn, so that all meet the machine in the same state.
    std::vector<StartTimes> empty_starts;
    for (int i = 0; i < repeats; ++i) {
        program.later.push_back(time_to_window(program.program, program.folder.path()));
        if (with_other) other.later.push_back(time_to_window(other.program, other.folder.path()));
        empty_starts.push_back(time_to_window(empty, empty_folder.path(), empty_class, empty_title));
    }
    const double visible = median_of(program.later, &StartTimes::visible);
    const double usable = median_of(program.later, &StartTimes::usable);
    const double empty_visible = median_of(empty_starts, &StartTimes::visible);
    const double empty_usable = median_of(empty_starts, &StartTimes::usable);
    std::printf("%-50s %11s %11s\n", "", "visible", "usable (painted, answering)");
    print_row("first start, with deployment of store and effects:", program.first.visible, program.first.usable);
    char row[80];
    std::snprintf(row, sizeof row, "later start (median of %d):", repeats);
    print_row(row, visible, usable);
    if (with_other) {
        std::snprintf(row, sizeof row, "the other build's later start (median of %d):", repeats);
        print_row(row, median_of(other.later, &StartTimes::visible), median_of(other.later, &StartTimes::usable));
    }
    std::snprintf(row, sizeof row, "empty Win32 program (median of %d):", repeats);
    print_row(row, empty_visible, empty_usable);
    std::printf("%-50s %8.1f ms\n", "first-run deployment, estimated:", program.first.usable - usable);
    std::printf("%-50s %8.2f    %8.2f\n", "later start / empty program:", empty_visible > 0 ? visible / empty_visible : 0.0,
                empty_usable > 0 ? usable / empty_usable : 0.0);
    return 0;
}
