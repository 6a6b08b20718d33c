// The banner of the main window: the pictures in turn on the 5 s timer, each animated at its own frame
// delays, whole inside the box, painted without leaving objects behind, each frame decoded once, and
// still while nobody can see it.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "board/banner.h"
#include "board/board_names.h"
#include "core/platform/live_objects.h"
#include "drawing/bitmap.h"
#include "drawing/graphics.h"
#include "tests/common/message_counter.h"
#include "tests/common/message_pump.h"
#include "tests/common/program_fixture.h"

namespace {

using BannerTest = ProgramFixture;

TEST_F(BannerTest, ShowsDThenEveryFiveSecondsABCDA) {
    Banner& banner = window->banner();
    EXPECT_EQ(Banner::D, banner.picture());  // the box's design picture
    EXPECT_EQ(1, banner_state);
    EXPECT_EQ(5000u, window->timer_period(control::banner_timer));
    const Banner::Picture expected[] = {Banner::A, Banner::B, Banner::C, Banner::D, Banner::A, Banner::B};
    for (Banner::Picture picture : expected) {
        banner.tick();
        EXPECT_EQ(picture, banner.picture());
    }
    EXPECT_EQ(3, banner_state);
}

// The start does not wait for the banner: D is decoded once the window has been painted.
TEST_F(BannerTest, BannerDIsDrawnAfterTheWindowsFirstPaint) {
    Banner& banner = window->banner();
    EXPECT_FALSE(banner.animating());
    const RECT before = banner.picture_rect();
    EXPECT_TRUE(IsRectEmpty(&before));
    EXPECT_EQ(0u, banner.kept_frame_bytes());
    ASSERT_TRUE(pump_messages_until([&] { return banner.animating(); }, 2000));
    EXPECT_EQ(Banner::D, banner.picture());
    const RECT r = banner.picture_rect();
    EXPECT_EQ(r.right - r.left, 467);
    EXPECT_GT(banner.kept_frame_bytes(), 0u);
}

TEST_F(BannerTest, AStateOutsideOneToFourChangesNothing) {
    Banner& banner = window->banner();
    for (int state : {0, 5, -1, 99}) {
        banner_state = state;
        banner.tick();
        EXPECT_EQ(Banner::D, banner.picture());
        EXPECT_EQ(state, banner_state);
    }
}

TEST_F(BannerTest, EachPictureHasItsFramesAndDelaysAndStandsWholeInTheBox) {
    struct Case {
        Banner::Picture picture;
        unsigned frames;
        UINT delay_ms;
        int width, height;  // as drawn
    } cases[] = {
        {Banner::A, 50, 120, 320, 180},
        {Banner::B, 25, 60, 500, 200},
        {Banner::C, 12, 60, 450, 100},
        {Banner::D, 23, 80, 467, 243},  // 500 x 260 does not fit the 243 visible rows: scaled down
    };
    Banner& banner = window->banner();
    // The box is 632 x 248 at (0, 440) in a 625 x 685 window with a 2-pixel frame: 621 x 243 show.
    const RECT visible = {2, 0, 623, 243};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        banner.show(c.picture);
        EXPECT_EQ(0u, banner.frame());
        EXPECT_EQ(c.delay_ms, banner.frame_delay_ms());
        RECT r = banner.picture_rect();
        EXPECT_EQ(c.width, r.right - r.left);
        EXPECT_EQ(c.height, r.bottom - r.top);
        EXPECT_GE(r.left, visible.left);
        EXPECT_LE(r.right, visible.right);
        EXPECT_GE(r.top, visible.top);
        EXPECT_LE(r.bottom, visible.bottom);
        EXPECT_LE(std::abs((visible.left + visible.right) - (r.left + r.right)), 1);  // centred
        for (unsigned i = 1; i <= c.frames; ++i) banner.advance_frame();
        EXPECT_EQ(0u, banner.frame());  // after the last frame the first comes again
    }
}

TEST_F(BannerTest, FramesAdvanceOnTheirOwnAndChangeThePicture) {
    Banner& banner = window->banner();
    banner.show(Banner::B);
    HDC buffer = banner.back_buffer();
    RECT r = banner.picture_rect();
    POINT probe = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    COLORREF first = GetPixel(buffer, probe.x, probe.y);
    // Outside the picture the box shows the window's colour, not black.
    EXPECT_NE(RGB(0, 0, 0), GetPixel(buffer, 1, 1));
    ASSERT_TRUE(pump_messages_until([&] { return banner.frame() >= 3; }, 5000));
    bool changed = false;
    for (int i = 0; i < 25 && !changed; ++i) {
        banner.advance_frame();
        changed = GetPixel(buffer, probe.x, probe.y) != first;
    }
    EXPECT_TRUE(changed);
    banner.show(Banner::C);
    EXPECT_NE(first, GetPixel(buffer, probe.x, probe.y));
}

// Every frame of every picture shown once: each is then kept, and what a later round draws is copied.
void show_every_frame(Banner& banner) {
    for (int picture = Banner::A; picture <= Banner::D; ++picture) {
        banner.show(static_cast<Banner::Picture>(picture));
        do banner.advance_frame();
        while (banner.frame() != 0);
    }
}

TEST_F(BannerTest, AThousandFramesAndPictureChangesLeaveNothingAlive) {
    Banner& banner = window->banner();
    show_every_frame(banner);  // what is made once for a picture or a frame exists before counting
    std::int64_t before = live_objects::total();
    for (int i = 0; i < 1000; ++i) {
        banner.advance_frame();
        if (i % 125 == 0) banner.tick();  // A, B, C, D twice: back to D, the picture counted before
    }
    EXPECT_EQ(before, live_objects::total());
}

// A few pixels across the picture shown, as the box's back buffer holds them.
std::vector<COLORREF> picture_samples(const Banner& banner) {
    const RECT r = banner.picture_rect();
    std::vector<COLORREF> samples;
    for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= 4; ++column)
            samples.push_back(GetPixel(banner.back_buffer(), r.left + (r.right - r.left) * column / 5,
                                       r.top + (r.bottom - r.top) * row / 5));
    return samples;
}

TEST_F(BannerTest, FramesKeptFromTheFirstRoundShowWhatDecodingShowedAndStopGrowing) {
    Banner& banner = window->banner();
    std::vector<std::vector<COLORREF>> decoded;
    for (int picture = Banner::A; picture <= Banner::D; ++picture) {
        banner.show(static_cast<Banner::Picture>(picture));
        do {
            decoded.push_back(picture_samples(banner));
            banner.advance_frame();
        } while (banner.frame() != 0);
    }
    const size_t kept = banner.kept_frame_bytes();
    // A: 50 frames of 320 x 180, B: 25 of 500 x 200, C: 12 of 450 x 100, D: 23 of 467 x 243 (shrunk),
    // each a byte a pixel and at most 256 colours of its own.
    const size_t pixels = 50 * 320 * 180 + 25 * 500 * 200 + 12 * 450 * 100 + 23 * 467 * 243;
    EXPECT_GE(kept, pixels);
    EXPECT_LE(kept, pixels + (50 + 25 + 12 + 23) * 256 * sizeof(uint32_t));
    size_t index = 0;
    for (int picture = Banner::A; picture <= Banner::D; ++picture) {
        banner.show(static_cast<Banner::Picture>(picture));
        do {
            ASSERT_LT(index, decoded.size());
            EXPECT_EQ(decoded[index++], picture_samples(banner))
                << "picture " << picture << " frame " << banner.frame();
            banner.advance_frame();
        } while (banner.frame() != 0);
    }
    EXPECT_EQ(kept, banner.kept_frame_bytes());
}

// The frames of a banner nobody sees stop, and go on when the box is painted again.
TEST_F(BannerTest, FramesStopWhileTheWindowIsMinimisedAndAPictureDueMeanwhileShowsOnRestore) {
    Banner& banner = window->banner();
    HWND box = window->control(control::banner_box);
    banner.show(Banner::B);
    MessageCounter ticks(box, WM_TIMER);
    pump_messages_for(300);
    ASSERT_GT(ticks.count(), 0);
    ASSERT_TRUE(banner.animating());

    ShowWindow(window->hwnd(), SW_MINIMIZE);
    ASSERT_TRUE(pump_messages_until([&] { return !banner.animating(); }, 2000));
    ticks.reset();
    pump_messages_for(500);
    EXPECT_EQ(ticks.count(), 0);
    banner_state = 3;
    banner.tick();  // 时钟2 goes on: C is due, drawn once it can be seen
    EXPECT_EQ(Banner::C, banner.picture());
    EXPECT_FALSE(banner.animating());

    ShowWindow(window->hwnd(), SW_RESTORE);
    ASSERT_TRUE(pump_messages_until([&] { return banner.animating(); }, 2000));
    const RECT r = banner.picture_rect();
    EXPECT_EQ(r.right - r.left, 450);  // C's size
    ticks.reset();
    pump_messages_for(300);
    EXPECT_GT(ticks.count(), 0);
}

TEST_F(BannerTest, FramesStopWhileAnotherWindowCoversTheBannerAndGoOnWhenItGoes) {
    Banner& banner = window->banner();
    banner.show(Banner::C);
    ASSERT_TRUE(banner.animating());
    RECT whole;
    GetWindowRect(window->hwnd(), &whole);
    HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, whole.left,
                                 whole.top, whole.right - whole.left, whole.bottom - whole.top, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(pump_messages_until([&] { return !banner.animating(); }, 2000));
    DestroyWindow(cover);
    EXPECT_TRUE(pump_messages_until([&] { return banner.animating(); }, 2000));
}

TEST_F(BannerTest, AStillPictureStopsTheFrameTimerOfThePictureBefore) {
    Banner& banner = window->banner();
    HWND box = window->control(control::banner_box);
    banner.show(Banner::B);
    MessageCounter ticks(box, WM_TIMER);
    pump_messages_for(300);
    ASSERT_GT(ticks.count(), 0);  // B's frames advance on the timer
    drawing::Bitmap still(40, 20);
    drawing::Graphics(still).clear(0xFF2040C0);
    banner.show_picture(still.save_png());
    ticks.reset();
    pump_messages_for(300);
    EXPECT_EQ(ticks.count(), 0);
    const RECT r = banner.picture_rect();
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(GetPixel(banner.back_buffer(), (r.left + r.right) / 2, (r.top + r.bottom) / 2), RGB(0x20, 0x40, 0xC0));
}

}  // namespace
