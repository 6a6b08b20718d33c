// How long the control skins' hot paths take in a window laid out like the main window: a page switch
// of the effect pages (20 skinned buttons hidden, 20 shown and painted; goal: under 8 ms) and one
// hover step of a button (goal: under 0.5 ms), with the parts they split into, and a push button
// painted whose face is found and whose face is drawn anew; and one paint of the families the main
// window does not show (a list frame, an up-down, a header). Prints its figures; asserts nothing.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/common/bench_report.h"
#include "bench/common/effect_pages_window.h"
#include "bench/common/program_skin.h"
#include "core/forms/form.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "skin/controls/buttons.h"
#include "skin/controls/container.h"
#include "skin/controls/control_pass.h"
#include "skin/controls/headers.h"
#include "skin/controls/list_controls.h"
#include "skin/controls/updowns.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

namespace {

constexpr int header_columns = 3, header_column_width = 90;

HWND make_child(HWND parent, const wchar_t* cls, DWORD style, DWORD ex_style, RECT r) {
    return CreateWindowExW(ex_style, cls, L"", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, nullptr, nullptr, nullptr);
}

}  // namespace

int main() {
    SkinEngine engine;
    start_program_skin(engine);

    Form window;
    HWND list = nullptr, updown = nullptr, header = nullptr;
    // Below the pages: a list, an up-down and a header with three columns.
    make_effect_pages_window(window, engine, 2, [](int) { return std::string("音效"); }, [&](HWND parent) {
        list = make_child(parent, WC_LISTBOXW, LBS_NOTIFY, WS_EX_CLIENTEDGE, {20, 400, 170, 500});
        updown = make_child(parent, UPDOWN_CLASSW, 0, 0, {200, 400, 220, 440});
        header = make_child(parent, WC_HEADERW, HDS_BUTTONS, 0, {240, 400, 540, 424});
        for (int i = 0; i < header_columns; ++i) {
            wchar_t text[] = L"名称";
            HDITEMW item{};
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            item.cxy = header_column_width;
            item.pszText = text;
            item.fmt = HDF_LEFT | HDF_STRING;
            SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
    });
    HWND tab = window.control(effect_pages_name);
    ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(window.hwnd());

    int page = 0;
    auto switch_page = [&] {
        page = 1 - page;
        window.set_value("选择夹1", page);
    };
    auto paint_page = [&] { RedrawWindow(tab, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); };
    report("page switch: 20 skinned buttons painted", 100, [&] {
        switch_page();
        paint_page();
    });
    {
        // Where a page switch's time goes: the form hiding and showing the buttons, then the paint.
        std::vector<double> switched, painted;
        for (int i = 0; i < 100; ++i) {
            const double start = now_ms();
            switch_page();
            const double shown = now_ms();
            paint_page();
            switched.push_back(shown - start);
            painted.push_back(now_ms() - shown);
        }
        report_samples("  of which: 40 buttons hidden and shown (form)", switched);
        report_samples("  of which: the pages painted", painted);
    }
    report("the container's face painted, on its own DC", 100, [&] { control_skins::paint_container(tab); });
    HWND a = window.control("音效" + std::to_string(page * effect_buttons_per_page + 1));
    HWND b = window.control("音效" + std::to_string(page * effect_buttons_per_page + 2));
    // The pointer really over the button it enters, as when a person moves it: tracking its leaving
    // then holds, where a pointer elsewhere makes every TrackMouseEvent call end at once.
    auto hover_steps = [&](const char* what, const std::function<void(HWND)>& step) {
        std::vector<double> samples;
        for (int i = 0; i < bench_warm_up + 400; ++i) {
            HWND target = i % 2 ? a : b;
            RECT r;
            GetWindowRect(target, &r);
            SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            const double start = now_ms();
            step(target);
            if (i >= bench_warm_up) samples.push_back(now_ms() - start);
        }
        report_samples(what, samples);
    };
    hover_steps("hover step: the pointer enters another button",
                [](HWND target) { SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)); });
    hover_steps("  of which: TrackMouseEvent", [](HWND target) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, target, 0};
        TrackMouseEvent(&track);
    });
    {
        WindowDc dc(a);
        const RECT area{0, 0, effect_button_width, effect_button_height};
        report("one push button painted, with its caption", 200,
               [&] { control_skins::paint_push_button(a, dc.get(), 0, area); });
        int caption = 0;  // a new caption each time: the face is drawn, not found
        report("one push button painted, a new caption each time", 200, [&] {
            SetWindowTextW(a, std::to_wstring(++caption).c_str());
            control_skins::paint_push_button(a, dc.get(), 0, area);
        });
        SetWindowTextW(a, L"");
        report("one push button painted, without a caption", 200,
               [&] { control_skins::paint_push_button(a, dc.get(), 0, area); });
    }
    report("one list frame painted", 200, [&] { control_skins::paint_list_frame(list, false); });
    report("one up-down painted", 200, [&] { control_skins::paint_updown(updown); });
    report("one header of three columns painted", 200, [&] { control_skins::paint_header(header); });
    window.destroy();
    return 0;
}
