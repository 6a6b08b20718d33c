// The countdown on a skinned effect button, read back from the pixels of real buttons: lit and unlit
// faces differ and clearing gives the unlit pixels back exactly; the fill's length follows the
// fraction played; the warning colour in the last seconds; the time reads at 4.5:1 or better on
// every face state; the same countdown set again paints nothing; a button made after the first
// paint, on a page shown later, lights when it is shown; the lit faces leave the faces cache alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <string>
#include <vector>

#include "skin/controls/buttons.h"
#include "skin/controls/container.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/text_contrast.h"
#include "tests/common/message_pump.h"
#include "tests/skin_controls/control_skin_fixture.h"

using namespace control_skins;

namespace {

constexpr int button_width = 90, button_height = 40;
constexpr RECT button_area{0, 0, button_width, button_height};
constexpr COLORREF marker = RGB(255, 0, 255);  // painted over a button to see whether it is painted again

double contrast(COLORREF a, COLORREF b) {
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ButtonCountdown counting(const char* text, float fraction, bool warning = false) { return {text, fraction, warning}; }

// A button's pixels as its window shows them.
std::vector<COLORREF> screen_pixels(HWND button) {
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(button);
    for (int y = 0; y < button_height; ++y)
        for (int x = 0; x < button_width; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(button, dc);
    return pixels;
}

void cover_with_marker(HWND button) {
    HDC dc = GetDC(button);
    HBRUSH brush = CreateSolidBrush(marker);
    FillRect(dc, &button_area, brush);
    DeleteObject(brush);
    ReleaseDC(button, dc);
}

bool shows_marker(HWND button) {
    HDC dc = GetDC(button);
    const bool marked = GetPixel(dc, button_width / 2, button_height / 2) == marker && GetPixel(dc, 4, button_height - 4) == marker;
    ReleaseDC(button, dc);
    return marked;
}

// How many pixels of the fill's middle row have the colour, from the track's left end on.
int fill_pixels(HDC picture, COLORREF colour) {
    const RECT track = CountdownLayout::of(button_width, button_height).fill_track;
    const int row = (track.top + track.bottom) / 2;
    int n = 0;
    for (int x = track.left; x < track.right && GetPixel(picture, x, row) == colour; ++x) ++n;
    return n;
}

class ButtonCountdownTest : public ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        make_window([&](HWND p) { button = child(p, L"BUTTON", BS_PUSHBUTTON, 20, 40, button_width, button_height, L"掌声"); });
    }
    // The button's face in `state`, painted into a picture of its own.
    std::unique_ptr<Picture> painted(UINT state) {
        auto picture = std::make_unique<Picture>(button_width, button_height);
        paint_push_button(button, picture->dc(), state, button_area);
        return picture;
    }
    HWND button = nullptr;
};

TEST_F(ButtonCountdownTest, ALitButtonLooksApartAndPuttingItOutGivesBackTheUnlitPixelsExactly) {
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const std::vector<COLORREF> unlit = screen_pixels(button);
    ASSERT_TRUE(set_button_countdown(button, counting("-0:07", 0.5f)));
    const std::vector<COLORREF> lit = screen_pixels(button);
    int differing = 0;
    for (size_t i = 0; i < lit.size(); ++i) differing += lit[i] != unlit[i];
    EXPECT_GT(differing, button_width * button_height / 2) << "the lit face is a face of its own";
    // An accent-tinted body, beside the caption.
    EXPECT_TRUE(accent_tinted(lit[static_cast<size_t>(8 * button_width + 6)])) << std::hex << lit[8 * button_width + 6];
    EXPECT_EQ(button_countdown(button), counting("-0:07", 0.5f));

    ASSERT_TRUE(set_button_countdown(button, std::nullopt));
    EXPECT_EQ(screen_pixels(button), unlit);
    EXPECT_EQ(button_countdown(button), std::nullopt);
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(screen_pixels(button), unlit) << "its own paint after the countdown";
    // The same countdown once more: lit again, as the first time.
    ASSERT_TRUE(set_button_countdown(button, counting("-0:07", 0.5f)));
    EXPECT_EQ(screen_pixels(button), lit);
}

TEST_F(ButtonCountdownTest, TheFillFollowsTheFractionPlayedInTheAccentAndInAmberInTheLastSeconds) {
    const RECT track = CountdownLayout::of(button_width, button_height).fill_track;
    const int length = track.right - track.left;
    const COLORREF accent = skin_state().options.accent_colour;
    struct Case {
        float fraction;
        bool warning;
        int expected;
    };
    const Case cases[] = {{0, false, 0},      {0.25f, false, length / 4}, {0.5f, false, length / 2},
                          {1, false, length}, {0.9f, true, length * 9 / 10}, {1.5f, true, length},
                          {0.1f, true, length / 10}};  // back, as an effect started again
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fraction << (c.warning ? " warning" : ""));
        ASSERT_TRUE(set_button_countdown(button, counting("-0:03", c.fraction, c.warning)));
        HDC dc = GetDC(button);
        const COLORREF fill = c.warning ? countdown_warning_colour : accent;
        EXPECT_NEAR(fill_pixels(dc, fill), c.expected, 1);
        EXPECT_EQ(fill_pixels(dc, c.warning ? accent : countdown_warning_colour), 0) << "the other colour";
        // The lit body takes the fill's colour too: amber-tinted in the warning.
        const COLORREF body = GetPixel(dc, 6, 8);
        if (c.warning) EXPECT_GT(red_of(body), blue_of(body) + 40) << std::hex << body;
        else EXPECT_TRUE(accent_tinted(body)) << std::hex << body;
        ReleaseDC(button, dc);
    }
    // The fill as the button's own paint draws it, too.
    EXPECT_NEAR(fill_pixels(painted(0)->dc(), countdown_warning_colour), length / 10, 1);
}

// Every state a lit face can be in, under two themes: the fixture's dark picture with the default
// accent, and a light picture with a dark accent (where white text reads and black does not).
TEST_F(ButtonCountdownTest, TheTimeReadsAtFourAndAHalfToOneOnEveryFaceState) {
    struct State {
        const char* name;
        UINT state;
        bool warning;
        bool marked;
    };
    const State states[] = {{"lit", 0, false, false},
                            {"lit, hover", state_hover, false, false},
                            {"lit, pressed", state_pressed, false, false},
                            {"lit, focused", state_focused, false, false},
                            {"lit, warning", 0, true, false},
                            {"lit, warning, hover", state_hover, true, false},
                            {"lit, unplayable mark", 0, false, true}};
    struct Theme {
        COLORREF picture;
        int accent;
    };
    const gp::RectF time = CountdownLayout::of(button_width, button_height).time;
    const int middle = static_cast<int>(time.Y + time.Height / 2);
    for (const Theme theme : {Theme{picture_colour, default_accent_colour}, Theme{0xE8E8E8, 0x1010A0}}) {
        ThemeOptions options;
        options.colour = theme.picture;
        options.accent = theme.accent;
        engine->set_theme(options);
        for (const State& s : states) {
            SCOPED_TRACE(testing::Message() << s.name << " on " << std::hex << theme.picture);
            set_button_warning(button, s.marked ? "无法播放此音效文件：掌声.mp3" : "");
            set_button_countdown(button, counting("-0:07", 0.3f, s.warning));
            const auto picture = painted(s.state);
            const COLORREF face = picture->at(10, middle);  // beside the text, on its line
            COLORREF text = face;
            int strokes = 0;
            for (int x = 25; x < 65; ++x)
                for (int y = static_cast<int>(time.Y); y < static_cast<int>(time.Y + time.Height); ++y) {
                    const COLORREF c = picture->at(x, y);
                    if (contrast(c, face) > contrast(text, face)) text = c;
                    if (contrast(c, face) > 3) ++strokes;
                }
            EXPECT_GT(strokes, 20) << "the time's strokes";
            EXPECT_GE(contrast(text, face), 4.5) << std::hex << text << " on " << face;
        }
    }
}

TEST_F(ButtonCountdownTest, TheSameCountdownAgainPaintsNothingAndOnlyAChangeThatShowsPaints) {
    ASSERT_TRUE(set_button_countdown(button, counting("-0:07", 0.5f)));
    const std::vector<COLORREF> shown = screen_pixels(button);
    const RECT track = CountdownLayout::of(button_width, button_height).fill_track;
    const float one_pixel = 1.0f / static_cast<float>(track.right - track.left);
    struct Step {
        const char* what;
        ButtonCountdown countdown;
        bool paints;
    };
    const Step steps[] = {
        {"the same again", counting("-0:07", 0.5f), false},
        {"a fill less than a pixel longer", counting("-0:07", 0.5f + one_pixel / 4), false},
        {"a fill a pixel longer", counting("-0:07", 0.5f + one_pixel * 1.5f), true},
        {"another time", counting("-0:06", 0.5f + one_pixel * 1.5f), true},
        {"the warning", counting("-0:06", 0.5f + one_pixel * 1.5f, true), true},
        {"the warning again", counting("-0:06", 0.5f + one_pixel * 1.5f, true), false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        cover_with_marker(button);
        EXPECT_TRUE(set_button_countdown(button, s.countdown));
        EXPECT_EQ(!shows_marker(button), s.paints);
        RECT update{};
        EXPECT_FALSE(GetUpdateRect(button, &update, FALSE)) << "painted at once or not at all, never invalidated";
        EXPECT_EQ(button_countdown(button), s.countdown);
    }
    // A tick's face is the face the button's own paint draws.
    set_button_countdown(button, counting("-0:05", 0.9f, true));
    const std::vector<COLORREF> ticked = screen_pixels(button);
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(screen_pixels(button), ticked);
    EXPECT_NE(ticked, shown);
}

TEST_F(ButtonCountdownTest, TheLitFacesLeaveTheFacesAtRestInTheCache) {
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const auto rest = painted(0), hover = painted(state_hover);
    ButtonSkin& skin = *find_skin<ButtonSkin>(button);
    const size_t kept = skin.faces.size();
    for (int second = 30; second > 0; --second) {
        const std::string time = "-0:" + std::to_string(second);
        set_button_countdown(button, counting(time.c_str(), 1 - static_cast<float>(second) / 30));
        painted(second % 2 ? state_hover : 0);
    }
    EXPECT_EQ(skin.faces.size(), kept) << "no lit face in the cache";
    set_button_countdown(button, std::nullopt);
    for (auto [state, before] : {std::pair{0u, rest.get()}, std::pair{UINT{state_hover}, hover.get()}}) {
        const auto again = painted(state);
        for (int y = 0; y < button_height; ++y)
            for (int x = 0; x < button_width; ++x) ASSERT_EQ(again->at(x, y), before->at(x, y)) << x << "," << y;
    }
}

TEST_F(ButtonCountdownTest, NothingButASkinnedPushButtonCounts) {
    HWND check = nullptr, plain = nullptr;
    make_window([&](HWND p) { check = child(p, L"BUTTON", BS_AUTOCHECKBOX, 10, 40, 120, 20, L"选项"); });
    plain = CreateWindowExW(0, L"BUTTON", L"", WS_POPUP, 0, 0, 90, 40, nullptr, nullptr, nullptr, nullptr);
    for (HWND other : {check, plain, static_cast<HWND>(nullptr)}) {
        EXPECT_FALSE(set_button_countdown(other, counting("-0:07", 0.5f)));
        EXPECT_EQ(button_countdown(other), std::nullopt);
    }
    DestroyWindow(plain);
}

// The effect pages: a container painting its buttons into its own face, the second page's button
// made after the first paint and skinned then, as the board does.
TEST_F(ButtonCountdownTest, AButtonOnAPageMadeAfterTheFirstPaintLightsWhenItsPageIsShown) {
    HWND tab = nullptr, first = nullptr;
    make_window([&](HWND p) {
        tab = child(p, WC_TABCONTROLW, WS_CLIPCHILDREN, 10, 40, 300, 200);
        first = child(tab, L"BUTTON", BS_PUSHBUTTON, 20, 30, button_width, button_height, L"甲");
    });
    ContainerOptions options;
    options.framed = true;
    engine->skin_tab_control(tab, options);
    paint_container(tab);
    // Made hidden, as another page's button, after the first paint.
    HWND later = CreateWindowExW(0, L"BUTTON", L"乙", WS_CHILD | BS_PUSHBUTTON, 130, 30, button_width, button_height, tab,
                                 nullptr, nullptr, nullptr);
    engine->skin_new_controls(tab);
    ASSERT_TRUE(set_button_countdown(later, counting("-0:05", 1.0f)));
    ASSERT_TRUE(set_button_countdown(first, counting("-0:09", 1.0f)));
    const COLORREF accent = skin_state().options.accent_colour;
    for (HWND b : {first, later}) {
        SCOPED_TRACE(b == first ? "the shown page's" : "the later page's");
        if (b == later) {
            ShowWindow(first, SW_HIDE);
            ShowWindow(later, SW_SHOWNA);
        }
        cover_with_marker(b);
        paint_container(tab);
        EXPECT_FALSE(shows_marker(b)) << "painted with its container";
        WindowDc dc(b);
        const RECT track = CountdownLayout::of(button_width, button_height).fill_track;
        EXPECT_NEAR(fill_pixels(dc.get(), accent), track.right - track.left, 1);
        // Exactly the face the button's own paint draws.
        Picture own(button_width, button_height);
        paint_push_button(b, own.dc(), 0, button_area);
        for (int y = 0; y < button_height; y += 3)
            for (int x = 0; x < button_width; x += 3) ASSERT_EQ(GetPixel(dc.get(), x, y), own.at(x, y)) << x << "," << y;
    }
}

}  // namespace
