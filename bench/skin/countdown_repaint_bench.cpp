// What the countdowns on the effect buttons cost the window's thread: six effects sounding at once
// (overlap), their buttons on the shown page of a window laid out and skinned as the main window,
// updated at every 50 ms tick of the progress timer with the time left and the fraction played.
// Prints the time per tick of updating all six (goal: under 1 ms), apart for the ticks on which a
// time changes, and what lighting six buttons and putting them out cost. Asserts nothing.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/bench_report.h"
#include "bench/common/effect_pages_window.h"
#include "bench/common/program_skin.h"
#include "core/text/time_left.h"
#include "drawing/buffer_dc.h"
#include "skin/controls/buttons.h"

namespace {

constexpr double tick_seconds = 0.05;  // the progress timer's period
constexpr int ticks = 1200;            // a minute of playing
constexpr int sounding = 6;
// The effects' lengths and how far each had played when the measure starts: long and short ones,
// their seconds turning over at different ticks, each started again when it ends.
constexpr std::array<double, sounding> lengths{7.4, 12.2, 20.5, 3.1, 9.8, 31.0};
constexpr std::array<double, sounding> offsets{0.0, 1.33, 4.71, 0.5, 2.26, 10.9};

double percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[std::min(samples.size() - 1, static_cast<size_t>(p * static_cast<double>(samples.size())))];
}

void print_spread(const char* what, const std::vector<double>& samples) {
    report_samples(what, samples);
    std::printf("%-52s p95    %7.3f ms\n", "", percentile(samples, 0.95));
}

control_skins::ButtonCountdown countdown_at(double position, double length) {
    const TimeLeft left = time_left(position, length, false);
    return {left.text, static_cast<float>(position / length), left.warning};
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

int main() {
    SkinEngine engine;
    start_program_skin(engine);

    Form window;
    make_effect_pages_window(window, engine, 1, [](int n) { return "大雨(CTRL+F" + std::to_string(n) + "键）"; });
    ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(window.hwnd());
    pump();

    std::array<HWND, sounding> buttons{};
    for (int i = 0; i < sounding; ++i) buttons[static_cast<size_t>(i)] = window.control("音效" + std::to_string(3 * i + 1));
    auto countdown = [&](int tick, size_t i) {
        const double played = offsets[i] + tick * tick_seconds;
        return countdown_at(played - lengths[i] * static_cast<int>(played / lengths[i]), lengths[i]);
    };

    std::vector<double> all, text_changed, lit, put_out;
    auto light_all = [&] {
        for (size_t i = 0; i < buttons.size(); ++i) control_skins::set_button_countdown(buttons[i], countdown(0, i));
    };
    auto put_out_all = [&] {
        for (HWND b : buttons) control_skins::set_button_countdown(b, std::nullopt);
    };
    double start = now_ms();
    light_all();
    const double first_lit = now_ms() - start;
    put_out_all();
    pump();
    for (int round = 0; round < 20; ++round) {
        start = now_ms();
        light_all();
        lit.push_back(now_ms() - start);
        pump();
        start = now_ms();
        put_out_all();
        put_out.push_back(now_ms() - start);
        pump();
    }
    light_all();
    for (int tick = 1; tick <= ticks; ++tick) {
        bool new_text = false;
        std::array<control_skins::ButtonCountdown, sounding> next;
        for (size_t i = 0; i < buttons.size(); ++i) {
            next[i] = countdown(tick, i);
            new_text = new_text || next[i].time_left != countdown(tick - 1, i).time_left;
        }
        start = now_ms();
        for (size_t i = 0; i < buttons.size(); ++i) control_skins::set_button_countdown(buttons[i], next[i]);
        const double took = now_ms() - start;
        all.push_back(took);
        if (new_text) text_changed.push_back(took);
        pump();  // what else the window's thread does between ticks, untimed
    }
    {
        // One lit face's time drawn anew, into a memory DC: the part of a tick that changes a time.
        control_skins::CountdownFace face;
        BufferDc body;
        body.create();
        body.select(make_argb_bitmap(effect_button_width, effect_button_height));
        face.take_body(1, body.dc(), effect_button_width, effect_button_height);
        int second = 0;
        report("  one lit face's time drawn anew (memory DC)", 400, [&] {
            const std::string text = "-0:" + std::to_string(10 + ++second % 50);
            face.show({text, 0.5f, false}, body.dc(), 0, 0);
        });
    }
    std::printf("six effects sounding, their buttons counting down (%d ticks of 50 ms):\n", ticks);
    print_spread("a tick: six countdowns set", all);
    print_spread("  of which: ticks on which a time changed", text_changed);
    std::printf("%-52s        %7.3f ms\n", "six buttons lit at once, the first time", first_lit);
    print_spread("six buttons lit at once again", lit);
    print_spread("six buttons put out at once", put_out);
    window.destroy();
    return 0;
}
