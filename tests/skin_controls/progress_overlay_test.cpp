// The text and the fill colour a program lays over a skinned progress bar, read back from the bar's
// real pixels: the text reads at 4.5:1 or better on the filled and on the empty part, and the fill
// takes the colour given in place of the accent.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cmath>

#include "skin/controls/progress.h"
#include "tests/skin_controls/control_skin_fixture.h"

using namespace control_skins;

namespace {

constexpr int bar_width = 200, bar_height = 16;

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(COLORREF c) { return 0.2126 * linear(red_of(c)) + 0.7152 * linear(green_of(c)) + 0.0722 * linear(blue_of(c)); }
double contrast(COLORREF a, COLORREF b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ProgressOverlayTest : public ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        make_window([&](HWND p) { bar = child(p, PROGRESS_CLASSW, 0, 20, 40, bar_width, bar_height); });
        SendMessageW(bar, PBM_SETRANGE32, 0, 100);
    }
    // The bar painted at `position`, as its window shows it.
    struct Painted {
        COLORREF text;          // in the middle, where the text stands: the pixel that stands out most
        COLORREF beside_text;   // the bar's own colour, away from the text on the same rows
        int strokes;
    };
    Painted paint_at(int position) {
        SendMessageW(bar, PBM_SETPOS, position, 0);
        paint_progress(bar);
        HDC dc = GetWindowDC(bar);
        Painted p{0, GetPixel(dc, 12, bar_height / 2), 0};
        p.text = p.beside_text;
        for (int x = bar_width / 2 - 30; x < bar_width / 2 + 30; ++x)
            for (int y = 2; y < bar_height - 2; ++y) {
                const COLORREF c = GetPixel(dc, x, y);
                if (contrast(c, p.beside_text) > contrast(p.text, p.beside_text)) p.text = c;
                if (contrast(c, p.beside_text) > 3) ++p.strokes;
            }
        ReleaseDC(bar, dc);
        return p;
    }
    HWND bar = nullptr;
};

TEST_F(ProgressOverlayTest, TheTimeLeftReadsOnTheFilledAndOnTheEmptyBar) {
    EXPECT_EQ(paint_at(100).strokes, 0) << "no text before one is set";
    set_progress_overlay(bar, {"-0:07", std::nullopt});
    for (int position : {0, 100}) {
        SCOPED_TRACE(position == 0 ? "empty" : "filled");
        Painted p = paint_at(position);
        EXPECT_GT(p.strokes, 15) << "the text's strokes";
        EXPECT_GE(contrast(p.text, p.beside_text), 4.5)
            << std::hex << p.text << " on " << p.beside_text;
    }
    EXPECT_TRUE(accent_tinted(paint_at(100).beside_text));
}

TEST_F(ProgressOverlayTest, AWarningColourFillsTheBarInPlaceOfTheAccentAndTheTextStillReads) {
    const COLORREF amber = RGB(255, 140, 0);
    set_progress_overlay(bar, {"-0:03", amber});
    Painted p = paint_at(100);
    EXPECT_FALSE(accent_tinted(p.beside_text));
    EXPECT_GT(red_of(p.beside_text), blue_of(p.beside_text) + 80) << std::hex << p.beside_text;
    EXPECT_GE(contrast(p.text, p.beside_text), 4.5) << std::hex << p.text << " on " << p.beside_text;
    // Back to the accent, and no text, once the overlay is cleared.
    set_progress_overlay(bar, {});
    p = paint_at(100);
    EXPECT_TRUE(accent_tinted(p.beside_text));
    EXPECT_EQ(p.strokes, 0);
    EXPECT_EQ(progress_overlay(bar), ProgressOverlay{});
}

}  // namespace
