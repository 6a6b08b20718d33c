// How long the window skin's two hot paths take on a window the size of the main window: a full
// repaint into the back buffer (goal: under 8 ms) and one fade step of a caption button (goal: under
// 0.5 ms). Prints its figures; asserts nothing.
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/common/bench_report.h"
#include "core/forms/form.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"


int main() {
    SkinEngine engine;
    skin_start();
    const auto background = carried_file(IDR_BACKGROUND_JPEG);
    Form window;
    window.create("澜汐音效软件", 50, 50, 625, 685, WS_POPUP | WS_MINIMIZEBOX | WS_CLIPCHILDREN, nullptr);
    for (int mode : {picture_stretched, picture_tiled}) {
        ThemeOptions theme;
        theme.picture.assign(background.begin(), background.end());
        theme.picture_mode = mode;
        engine.set_theme(theme);
        if (!window_index_of(window.hwnd())) {
            AttachOptions options;
            options.caption_height = 25;
            options.resizable = false;
            engine.attach_window(window.hwnd(), options);
            ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
        }
        const int index = window_index_of(window.hwnd());
        report(mode == picture_stretched ? "full repaint 625 x 685, picture stretched (mode 3)"
                                         : "full repaint 625 x 685, picture tiled (mode 4)",
               100, [&] { engine.render_window(index, true); });
    }
    const int index = window_index_of(window.hwnd());
    int step = 0;
    report("fade step of the close button (alpha 30 .. 240)", 400, [&] {
        step = step % fade_steps + 1;
        engine.paint_caption_button(index, 2, nullptr, false, step * fade_alpha_step);
    });
    report("fade step of the minimise button", 400, [&] {
        step = step % fade_steps + 1;
        engine.paint_caption_button(index, 1, nullptr, false, step * fade_alpha_step);
    });
    window.destroy();
    return 0;
}
