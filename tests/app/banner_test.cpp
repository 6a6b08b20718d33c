// The banner of the main window: the pictures in turn on the 5 s timer, each animated at its own frame
// delays, whole inside the box, painted without leaving objects behind.
#include <gtest/gtest.h>
#include <windows.h>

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

TEST_F(BannerTest, AThousandFramesAndPictureChangesLeaveNothingAlive) {
    Banner& banner = window->banner();
    banner.advance_frame();  // anything made once for the first frame exists before counting
    std::int64_t before = live_objects::total();
    for (int i = 0; i < 1000; ++i) {
        banner.advance_frame();
        if (i % 125 == 0) banner.tick();  // A, B, C, D twice: back to D, the picture counted before
    }
    EXPECT_EQ(before, live_objects::total());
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
