// What the banner and the working-set trim cost: one frame step of each banner (decode the next frame
// and paint it into the box's back buffer), the animation's share of one core, the same step once the
// frames are kept and the memory they hold, and the working set idle and after a deactivation.
// Prints the figures.
//   banner_bench [STEPS]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <vector>

#include "app/start.h"
#include "bench/common/bench_clock.h"
#include "bench/common/program_objects.h"
#include "board/banner.h"
#include "core/platform/working_set_trim.h"
#include "tests/common/temp_dir.h"

namespace {

double working_set_mib() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

// Shows `picture` and times `steps` frame steps of it.
Spread frame_steps(Banner& banner, Banner::Picture picture, int steps) {
    banner.show(picture);
    std::vector<double> samples;
    for (int i = 0; i < steps; ++i) {
        double start = now_ms();
        banner.advance_frame();
        samples.push_back(now_ms() - start);
    }
    return spread_of(samples);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int steps = argc > 1 ? _wtoi(argv[1]) : 200;
    TempDir run_dir;
    CreateDirectoryW((run_dir.path() + L"\\music").c_str(), nullptr);
    Program& p = make_program_objects(run_dir.path());
    if (!load_main_window(*p.main_window)) return 1;
    p.main_window->finish_start();
    Banner& banner = p.main_window->banner();

    const char* names[] = {"A", "B", "C", "D"};
    for (int picture = Banner::A; picture <= Banner::D; ++picture) {
        Spread s = frame_steps(banner, static_cast<Banner::Picture>(picture), steps);
        double share = 100.0 * s.median / banner.frame_delay_ms();
        std::printf("banner %s frame step: median %.3f ms (p90 %.3f, high %.3f)   %.2f %% of one core at %u ms a frame\n",
                    names[picture], s.median, s.p90, s.high, share, banner.frame_delay_ms());
    }

    // Every frame shown was drawn once above and is kept: a second round copies them.
    for (int picture = Banner::A; picture <= Banner::D; ++picture) {
        Spread s = frame_steps(banner, static_cast<Banner::Picture>(picture), steps);
        std::printf("banner %s frame step, frames kept: median %.3f ms (p90 %.3f)\n", names[picture], s.median, s.p90);
    }
    std::printf("frame pixels kept for the four banners: %.1f MiB\n",
                static_cast<double>(banner.kept_frame_bytes()) / (1024.0 * 1024.0));

    double idle = working_set_mib();
    note_program_activation(true);
    note_program_activation(false);  // as WM_ACTIVATEAPP(FALSE) does
    Sleep(200);
    std::printf("working set: idle %.1f MiB, after deactivation %.1f MiB\n", idle, working_set_mib());
    std::fflush(stdout);
    return 0;
}
