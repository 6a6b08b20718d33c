// How long the navigation bar's hot paths take on a window laid out as the main window: one fade
// step of an item's highlight, and a click on an item that switches the tab page, until the page is
// painted (goal: under 10 ms), split into the bar's own painting, the form's page switch and the
// page's paint; the effect pages are skinned as the program skins them. Prints its figures; asserts
// nothing.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/common/bench_report.h"
#include "bench/common/effect_pages_window.h"
#include "bench/common/program_skin.h"
#include "core/forms/form.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "navbar/nav_bar.h"
#include "skin/controls/control_pass.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

namespace {

constexpr int pages = 6;

void send_click(HWND host, POINT p) {
    const LPARAM at = MAKELPARAM(p.x, p.y);
    SendMessageW(host, WM_MOUSEMOVE, 0, at);
    SendMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(host, WM_LBUTTONUP, 0, at);
}

}  // namespace

int main() {
    SkinEngine engine;
    NavBar bar;
    start_program_skin(engine);
    Form window;
    // The effect pages as the program skins them: a framed container whose buttons are skinned.
    make_effect_pages_window(window, engine, pages, [](int) { return std::string("音效"); }, [&](HWND) {
        window.add_control({"图片框1", ControlKind::picture_box, 8, 29, 616, 80, ""});
    });

    NavHostOptions host;
    host.caption_colour = 0xFF0000;
    host.selection_mode = 1;
    bar.attach_host(window.control("图片框1"), 99, 80, host);
    for (int page = 0; page < pages; ++page) {
        const auto icon = carried_file(IDR_NAV_ICON_1 + page);
        NavItemOptions item;
        item.caption = item.tip = "搞笑音效";
        if (page == 0) item.selected = true;
        item.width = 98;
        item.height = 80;
        bar.add_item(std::vector<uint8_t>(icon.begin(), icon.end()), item);
    }
    double routine_start = 0, routine_end = 0;  // the click routine's share of a click
    bar.set_click_routine([&](int item) {
        routine_start = now_ms();
        window.set_value("选择夹1", item - 1);
        routine_end = now_ms();
    });
    ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(window.hwnd());
    HWND nav = bar.host();

    report("navigation bar: full render", 50, [&] { bar.render_bar(); });
    SendMessageW(nav, WM_MOUSEMOVE, 0, MAKELPARAM(150, 40));
    int across = 0;  // moving between two items keeps one fading in and one out at every step
    report("navigation bar: one fade step (an item in, one out)", 200, [&] {
        SendMessageW(nav, WM_MOUSEMOVE, 0, MAKELPARAM((++across % 2) ? 150 : 250, 40));
        SendMessageW(nav, WM_TIMER, nav_fade_timer_id, 0);
    });
    int next = 1;
    std::vector<double> bar_painting, switching, page_painting;
    report("navigation bar: click that switches the page, painted", 60, [&] {
        next = next % pages + 1;
        const RECT r = bar.get_item_rect(next);
        const double start = now_ms();
        send_click(nav, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        const double clicked = now_ms();
        RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        bar_painting.push_back(clicked - start - (routine_end - routine_start));
        switching.push_back(routine_end - routine_start);
        page_painting.push_back(now_ms() - clicked);
    });
    for (auto* parts : {&bar_painting, &switching, &page_painting})  // without the warm-up runs
        parts->erase(parts->begin(), parts->begin() + bench_warm_up);
    report_samples("  of which: the bar's items painted (press, old, new)", bar_painting);
    report_samples("  of which: 40 buttons hidden and shown (form)", switching);
    report_samples("  of which: the page painted", page_painting);
    window.destroy();
    return 0;
}
