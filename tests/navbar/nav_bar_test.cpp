// The navigation bar on a real host window in-process: layout, hit tests, the selection modes, the
// click report, the fade driven step by step, tooltips, the painted looks read back from the back
// buffer, the pictures an item remembers, the operations the program does not call, and no
// leftovers after many fades and clicks.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "core/platform/carried_resource_ids.h"
#include "core/platform/live_objects.h"
#include "skin/window/background_snapshot.h"
#include "tests/common/message_counter.h"
#include "tests/common/message_pump.h"
#include "tests/navbar/nav_bar_fixture.h"

namespace {

// Item n's left edge lies at (n - 1) times this pitch, so item 3 starts at 206 and item 6 at 515.
constexpr int item_pitch = nav_test_item_width + nav_item_gap;  // 103

// Reads the text of the tool that the bar registered on its host under the item's number, then
// converts it from UTF-16 to UTF-8 so it compares directly with the UTF-8 captions.
std::string tool_text(const NavBar& bar, UINT_PTR id) {
    wchar_t buffer[80] = {};
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = bar.host();
    info.uId = id;
    info.lpszText = buffer;
    SendMessageW(bar.tooltip().window(), TTM_GETTEXTW, std::size(buffer), reinterpret_cast<LPARAM>(&info));
    // With a length of -1 the count includes the terminator, so the string is sized one less; a
    // failed conversion returns 0 and gives an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, buffer, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    // The second call writes the terminator too, which lands in the string's own terminating slot.
    WideCharToMultiByte(CP_UTF8, 0, buffer, -1, text.data(), size, nullptr, nullptr);
    return text;
}

// The top gloss of item 1, where every look but the plain one lightens the background.
constexpr POINT gloss_probe{10, 4};
// Below the caption, in the bottom glow of a highlight and the bottom gloss of a pressed item.
constexpr POINT low_probe{15, 77};
// On the outer frame's left edge.
constexpr POINT frame_probe{0, 40};

}  // namespace

// Six items of width 98 with a pitch of 103 leave the 5-pixel gap between each pair.
TEST_F(NavBarFixture, SixItemsLieSideBySideWithFivePixelGapsAndTheFirstSelected) {
    attach_six();
    ASSERT_EQ(bar.item_count(), 6);
    for (int n = 1; n <= 6; ++n) {
        const RECT r = bar.get_item_rect(n);
        EXPECT_EQ(r.left, (n - 1) * item_pitch) << n;
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right - r.left, nav_test_item_width);
        EXPECT_EQ(r.bottom - r.top, nav_test_item_height);
        EXPECT_EQ(bar.is_item_selected(n), n == 1) << n;
    }
    EXPECT_EQ(bar.selected_item(), 1);
    // An item number past the last one gives an all-zero rectangle rather than failing.
    const RECT none = bar.get_item_rect(7);
    EXPECT_TRUE(none.left == 0 && none.top == 0 && none.right == 0 && none.bottom == 0);
}

// Items added without options take the width and height passed to attach_host, so each one spans
// the full default width.
TEST_F(NavBarFixture, VerticalItemsAreStackedAndOmittedSizesAreTheDefaults) {
    NavHostOptions options;
    options.orientation = NavOrientation::vertical;
    bar.attach_host(host, nav_test_default_width, nav_test_item_height, options);
    for (int i = 0; i < 3; ++i) bar.add_item(picture);
    for (int n = 1; n <= 3; ++n) {
        const RECT r = bar.get_item_rect(n);
        EXPECT_EQ(r.left, 0);
        // Item 3, for example, starts at 2 * (80 + 5) = 170 below the top.
        EXPECT_EQ(r.top, (n - 1) * (nav_test_item_height + nav_item_gap)) << n;
        EXPECT_EQ(r.right, nav_test_default_width);
        EXPECT_EQ(r.bottom - r.top, nav_test_item_height);
    }
}

// Item 1 spans x from 0 to 98. Only 1 to 97 hit it, while 0 and 98 miss. The next hit is at 104 on
// item 2, just inside its edge at 103. On y, both 0 and 80 hit and 81 misses.
TEST_F(NavBarFixture, HitTestTakesXStrictlyInsideAndYInclusiveAndGapsHitNothing) {
    attach_six();
    struct Case {
        POINT p;
        int item;
    };
    // 57 + 5 * 103 - 8 = 564 lies inside item 6 (515 to 613), and 614 is past its right edge.
    const Case cases[] = {{{0, 40}, 0},   {{1, 40}, 1},   {{97, 40}, 1},  {{98, 40}, 0},  {{100, 40}, 0},
                          {{103, 40}, 0}, {{104, 40}, 2}, {{50, 0}, 1},   {{50, 80}, 1},  {{50, 81}, 0},
                          {{57 + 5 * item_pitch - 8, 40}, 6}, {{614, 40}, 0}};
    for (const Case& c : cases) EXPECT_EQ(bar.hit_test_item(c.p), c.item) << c.p.x << "," << c.p.y;
}

// In single selection a click is reported only when it moves the selection. The second click on 4
// and the click on the gap add nothing, so the record is {4, 1}.
TEST_F(NavBarFixture, SingleSelectionReportsANewItemOnceAndNeverTheSelectedOne) {
    attach_six();
    render();
    click(centre(4));
    click(centre(4));
    click(centre(1));
    click({100, 40});  // a gap
    EXPECT_EQ(clicks, (std::vector<int>{4, 1}));
    EXPECT_TRUE(bar.is_item_selected(1));
    EXPECT_FALSE(bar.is_item_selected(4));
    click(centre(1));
    EXPECT_EQ(clicks.size(), 2u);
    // The unreported click on the already selected item 1 still leaves it as the last clicked
    // item.
    EXPECT_EQ(bar.last_clicked_item(), 1);
}

// Attached with 0, a click flips the item's selection and every click is reported, including the
// one that deselects.
TEST_F(NavBarFixture, ToggleModeFlipsTogglingItemsAndReportsEveryClick) {
    attach_six(0);
    render();
    click(centre(2));
    EXPECT_TRUE(bar.is_item_selected(2));
    click(centre(2));
    EXPECT_FALSE(bar.is_item_selected(2));
    EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
}

TEST_F(NavBarFixture, WithoutSelectionModeOrToggleItemsOnlyReportClicks) {
    bar.attach_host(host, nav_test_default_width, nav_test_item_height);
    NavItemOptions item;
    item.selected = true;  // not taken: the item neither toggles nor stands in a selection
    bar.add_item(picture, item);
    bar.add_item(picture);
    bar.set_click_routine([this](int n) { clicks.push_back(n); });
    render();
    click(centre(2));
    click(centre(2));
    EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
    EXPECT_FALSE(bar.is_item_selected(1));
    EXPECT_FALSE(bar.is_item_selected(2));
    // With no selection mode, selecting by call fails too.
    EXPECT_FALSE(bar.set_item_selected(2, true));
}

// The probe is item 2's top gloss, at (103 + 10, 4). Each of the nav_fade_steps ticks must
// brighten it on the way in and darken it on the way out.
TEST_F(NavBarFixture, HighlightFadesInAndOutInEightStepsOfTwenty) {
    attach_six();
    render();
    const POINT probe{item_pitch + gloss_probe.x, gloss_probe.y};
    const int plain = brightness(pixel(probe.x, probe.y));
    // Both the move and the hover message are sent before the fade-in is checked.
    mouse(WM_MOUSEMOVE, centre(2));
    mouse(WM_MOUSEHOVER, centre(2));
    EXPECT_EQ(bar.fade_in().item, 2);
    int previous = plain;
    for (int step = 1; step <= nav_fade_steps; ++step) {
        timer_tick();
        EXPECT_EQ(bar.fade_in().step, step);
        const int now = brightness(pixel(probe.x, probe.y));
        EXPECT_GT(now, previous) << "fade-in step " << step;
        previous = now;
    }
    timer_tick();  // the fade is complete: nothing changes
    EXPECT_EQ(bar.fade_in().step, nav_fade_steps);
    EXPECT_EQ(brightness(pixel(probe.x, probe.y)), previous);

    // The leave hands the highlighted item from the fade-in to the fade-out.
    mouse(WM_MOUSELEAVE, {-1, -1});
    EXPECT_EQ(bar.fade_out().item, 2);
    EXPECT_EQ(bar.fade_in().item, 0);
    for (int step = 1; step <= nav_fade_steps; ++step) {
        timer_tick();
        const int now = brightness(pixel(probe.x, probe.y));
        EXPECT_LT(now, previous) << "fade-out step " << step;
        previous = now;
    }
    // Blending can leave the last step a little off the plain look, hence the tolerance of 6.
    EXPECT_NEAR(previous, plain, 6);
    // The last fade ended with the mouse outside: both fades are cleared.
    EXPECT_EQ(bar.fade_out().item, 0);
    EXPECT_EQ(bar.highlighted_item(), 0);
}

// Only one fade-out runs at a time. When the pointer reaches 4 while 2 is still fading out, 2 is
// dropped, and 3 (fading in until then) restarts the fade-out at step 0.
TEST_F(NavBarFixture, MovingToAnotherItemFinishesTheRunningFadeOutAndStartsANewOne) {
    attach_six();
    render();
    mouse(WM_MOUSEMOVE, centre(2));
    for (int i = 0; i < 3; ++i) timer_tick();
    mouse(WM_MOUSEMOVE, centre(3));
    timer_tick();
    EXPECT_EQ(bar.fade_out().item, 2);
    EXPECT_EQ(bar.fade_out().step, 1);
    mouse(WM_MOUSEMOVE, centre(4));
    EXPECT_EQ(bar.fade_out().item, 3);
    EXPECT_EQ(bar.fade_out().step, 0);
    EXPECT_EQ(bar.fade_in().item, 4);
    // Leaving the items for the gap turns the last fade-in, item 4's, into the fade-out.
    mouse(WM_MOUSEMOVE, {100, 40});  // the gap
    EXPECT_EQ(bar.hovered_item(), 0);
    EXPECT_EQ(bar.fade_out().item, 4);
}

TEST_F(NavBarFixture, EveryItemHasItsCaptionAsTooltip) {
    attach_six();
    EXPECT_EQ(SendMessageW(bar.tooltip().window(), TTM_GETTOOLCOUNT, 0, 0), 6);
    // Tool ids are the 1-based item numbers.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(tool_text(bar, static_cast<UINT_PTR>(n)), nav_test_captions[n - 1]) << n;
}

// Each look is read at three probes on the item: the top gloss, the low glow and the left frame
// edge. The probes are compared with the background grey, with margins of 60 or 20 that separate a
// drawn effect from blending noise.
TEST_F(NavBarFixture, PlainSelectedHoveredAndPressedItemsLookApart) {
    attach_six();
    render();
    // Shifts a probe point into the given item by its pitch offset.
    const auto probe = [this](int item, POINT p) { return brightness(pixel((item - 1) * item_pitch + p.x, p.y)); };
    const int grey = brightness(nav_test_grey);
    // Item 2 plain: only its picture and caption over the background.
    EXPECT_NEAR(probe(2, gloss_probe), grey, 6);
    EXPECT_NEAR(probe(2, frame_probe), grey, 6);
    EXPECT_NEAR(probe(2, low_probe), grey, 6);
    // Item 1 selected: a frame and the top gloss over the upper half, nothing low.
    EXPECT_LT(probe(1, frame_probe), grey - 60);
    EXPECT_GT(probe(1, gloss_probe), grey + 60);
    EXPECT_NEAR(probe(1, low_probe), grey, 6);
    // Item 3 fully highlighted: a darker frame, the top gloss and the bottom glow.
    bar.paint_item(3, nullptr, false, true, false, nav_fade_peak_alpha);
    EXPECT_LT(probe(3, frame_probe), probe(1, frame_probe));
    EXPECT_GT(probe(3, gloss_probe), grey + 60);
    EXPECT_GT(probe(3, low_probe), grey + 20);
    // Item 4 pressed: the gloss grows towards the bottom.
    mouse(WM_MOUSEMOVE, centre(4));
    // The button is pressed and not released, so the item stays in its pressed look while it is
    // read.
    mouse(WM_LBUTTONDOWN, centre(4));
    EXPECT_LT(probe(4, frame_probe), grey - 60);
    EXPECT_NEAR(probe(4, gloss_probe), grey, 12);
    EXPECT_GT(probe(4, low_probe), grey + 60);
    // The picture: 54.4 pixels square at (x + 21.8, 4).
    EXPECT_TRUE(close_to(pixel(item_pitch + 49, 30), nav_test_green, 4));
    EXPECT_TRUE(close_to(pixel(item_pitch + 20, 30), nav_test_grey, 4));
}

TEST_F(NavBarFixture, CaptionsAreDrawnInTheCaptionColourUnderThePicture) {
    attach_six();
    render();
    for (int n = 1; n <= 6; ++n) {
        const int x = (n - 1) * item_pitch;
        // Rows 61 to 80 hold the caption; rows 0 to 57 hold the picture and gloss, where no
        // caption colour may appear.
        EXPECT_GT(blue_pixels({x, 61, x + nav_test_item_width, nav_test_item_height}), 20) << n;
        EXPECT_EQ(blue_pixels({x, 0, x + nav_test_item_width, 58}), 0) << n;
    }
    bar.set_caption_colour_mode();  // the complement of the theme colour: grey's is grey, no blue
    bar.request_redraw();
    render();
    EXPECT_EQ(blue_pixels({0, 61, nav_test_item_width, nav_test_item_height}), 0);
}

// The drop-down part has its own routine. A click there neither selects the item nor reports to
// the click routine, while a click on the rest of the item behaves as usual.
TEST_F(NavBarFixture, ADropDownPartShowsItsArrowAndReportsItsOwnClicks) {
    NavHostOptions options;
    options.selection_mode = 1;
    bar.attach_host(host, nav_test_default_width, nav_test_item_height, options);
    NavItemOptions item;
    item.caption = "菜单";
    item.has_dropdown = true;
    bar.add_item(picture, item);
    bar.add_item(picture, item);
    std::vector<int> drops;
    bar.set_click_routine([this](int n) { clicks.push_back(n); });
    bar.set_dropdown_routine([&drops](int n) { drops.push_back(n); });
    render();
    const int offset = bar.item(1).dropdown_offset;
    // The offset runs from the item's left edge to the drop-down part, the part's width plus 2 in
    // from the right.
    EXPECT_EQ(offset, nav_test_default_width - nav_dropdown_width - 2);
    int arrow = 0;  // the arrow's dark pixels in its 7 x 5 box
    // A 7 x 5 box, centred vertically at rows 37 to 41 and starting 2 pixels into the part, is
    // scanned for pixels clearly darker than the grey.
    for (int y = (nav_test_item_height - 5) / 2; y < (nav_test_item_height + 5) / 2; ++y)
        for (int x = offset + 2; x < offset + 9; ++x) arrow += brightness(pixel(x, y)) < brightness(nav_test_grey) - 40;
    EXPECT_GT(arrow, 3);
    click({offset + 5, 40});
    EXPECT_EQ(drops, std::vector<int>{1});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(bar.is_item_selected(1));
    click({20, 40});  // the drop-down part selected nothing: the item's own click is reported
    EXPECT_EQ(clicks, std::vector<int>{1});
    EXPECT_TRUE(bar.is_item_selected(1));
    // Item 2 starts one default width plus the gap further right.
    click({20 + nav_test_default_width + nav_item_gap, 40});
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
}

// Unlike a click, selecting by call reports to the click routine even when the item is already
// selected. It also repaints both the newly and the previously selected item.
TEST_F(NavBarFixture, SetItemSelectedRepaintsBothItemsAndAlwaysReports) {
    attach_six();
    render();
    EXPECT_TRUE(bar.set_item_selected(3, true));
    EXPECT_TRUE(bar.set_item_selected(3, true));
    EXPECT_EQ(clicks, (std::vector<int>{3, 3}));
    EXPECT_TRUE(bar.is_item_selected(3));
    EXPECT_FALSE(bar.is_item_selected(1));
    EXPECT_NEAR(brightness(pixel(frame_probe.x, frame_probe.y)), brightness(nav_test_grey), 6);
    // Item 3's frame edge sits at x = 2 * 103 = 206, while item 1's frame at x = 0 is gone.
    EXPECT_LT(brightness(pixel(2 * item_pitch, frame_probe.y)), brightness(nav_test_grey) - 60);
    // Item numbers are 1-based, and 0 or past the count is refused.
    EXPECT_FALSE(bar.set_item_selected(0, true));
    EXPECT_FALSE(bar.set_item_selected(7, true));
    EXPECT_FALSE(bar.is_item_selected(7));
}

// Removing item 2 shifts items 3 to 6 down by one in place, caption and tooltip. The tooltip under
// id 2 must then carry the old item 3's caption, and the whole bar needs a fresh render.
TEST_F(NavBarFixture, RemovingAnItemMovesTheRestAndItsTooltips) {
    attach_six();
    bar.add_separator(2);
    bar.add_separator(6);
    EXPECT_FALSE(bar.remove_item(0));
    EXPECT_TRUE(bar.remove_item(2));
    EXPECT_EQ(bar.item_count(), 5);
    EXPECT_EQ(bar.get_item_rect(2).left, item_pitch);
    EXPECT_EQ(bar.item(2).caption, nav_test_captions[2]);
    EXPECT_EQ(tool_text(bar, 2), nav_test_captions[2]);
    EXPECT_EQ(SendMessageW(bar.tooltip().window(), TTM_GETTOOLCOUNT, 0, 0), 5);
    EXPECT_TRUE(bar.needs_full_render());
}

TEST_F(NavBarFixture, SeparatorsAreADarkAndALightLineBetweenItems) {
    attach_six();
    bar.add_separator(1);
    render();
    // The gap after item 1 runs from x = 98 to 102. The separator's dark line is at 100 and its
    // light line at 101.
    const int x = nav_test_item_width + 2;
    EXPECT_LT(brightness(pixel(x, 40)), brightness(nav_test_grey) - 30);
    EXPECT_GT(brightness(pixel(x + 1, 40)), brightness(nav_test_grey) + 30);
    // Near the top the separator is not drawn.
    EXPECT_NEAR(brightness(pixel(x, 2)), brightness(nav_test_grey), 6);
}

// Sets the background colour through the host options and gives item 1 a caption effect with four
// values, the first two left unset.
TEST_F(NavBarFixture, CaptionEffectAndBackgroundColourChangeThePaint) {
    NavHostOptions options;
    options.background_colour = 0x0000FF;
    bar.attach_host(host, nav_test_default_width, nav_test_item_height, options);
    NavItemOptions item;
    item.caption = "主持专用";
    for (int i = 0; i < 3; ++i) bar.add_item(picture, item);
    render();
    EXPECT_TRUE(close_to(pixel(5, 30), 0x0000FF, 4));
    bar.set_caption_effect(1, {std::nullopt, std::nullopt, 0xFF0000, 0xFFFFFF});
    bar.request_redraw();
    render();
    EXPECT_GT(blue_pixels({0, 58, nav_test_default_width, nav_test_item_height}), 10);
    // A highlight step repaints its item alone: the background colour does not clear the others.
    const int pitch = nav_test_default_width + nav_item_gap;
    bar.paint_item(1, nullptr, false, true, false, nav_fade_peak_alpha);
    // Items 2 and 3 keep their pictures and the gap keeps the background after item 1's
    // single-item repaint.
    for (int n = 2; n <= 3; ++n) EXPECT_TRUE(close_to(pixel((n - 1) * pitch + 49, 30), nav_test_green, 4)) << n;
    EXPECT_TRUE(close_to(pixel(pitch - 2, 30), 0x0000FF, 4)) << "the gap";
}

// The flag for a full render is set by attaching and by request_redraw. It is cleared when the
// host's paint renders the bar.
TEST_F(NavBarFixture, TheHostPaintsTheBarAndPresentsTheBackBuffer) {
    attach_six();
    EXPECT_TRUE(bar.needs_full_render());
    InvalidateRect(host, nullptr, FALSE);
    UpdateWindow(host);
    EXPECT_FALSE(bar.needs_full_render());
    ASSERT_NE(bar.back_buffer(), nullptr);
    bar.present_back_buffer();
    bar.request_redraw();
    EXPECT_TRUE(bar.needs_full_render());
}

TEST_F(NavBarFixture, ACopyHasTheItemsButNoHostAndResetEmptiesTheBar) {
    attach_six();
    // The copy keeps the items and their selection but is bound to no host.
    const NavBar copy(bar);
    EXPECT_EQ(copy.item_count(), 6);
    EXPECT_EQ(copy.host(), nullptr);
    EXPECT_TRUE(copy.is_item_selected(1));
    bar.reset_bar();
    EXPECT_EQ(bar.item_count(), 0);
    EXPECT_EQ(bar.host(), nullptr);
    // After the reset there are no items, so the hit test finds none.
    EXPECT_EQ(bar.hit_test_item(centre(1)), 0);
}

// An item's page window is taken over as a child of the skinned window and placed below the host.
// Only the selected item's page is shown, and a click swaps which page is visible.
TEST_F(NavBarFixture, PageWindowsStandBelowTheHostAndShowWithTheirItem) {
    NavHostOptions options;
    options.selection_mode = 1;
    bar.attach_host(host, nav_test_default_width, nav_test_item_height, options);
    HWND pages[2];
    for (int i = 0; i < 2; ++i) {
        pages[i] = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        NavItemOptions item;
        item.selected = i == 0;
        item.page_window = pages[i];
        bar.add_item(picture, item);
    }
    EXPECT_EQ(GetParent(pages[0]), hwnd());
    RECT placed;
    GetWindowRect(pages[0], &placed);
    MapWindowPoints(HWND_DESKTOP, hwnd(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 2);
    EXPECT_EQ(placed.top, 29 + 80);
    EXPECT_TRUE(IsWindowVisible(pages[0]));
    EXPECT_FALSE(IsWindowVisible(pages[1]));
    render();
    click(centre(2));
    EXPECT_FALSE(IsWindowVisible(pages[0]));
    EXPECT_TRUE(IsWindowVisible(pages[1]));
    bar.place_item_windows();
    // The test created the pages, so it destroys them itself after the bar has placed them once
    // more.
    for (HWND page : pages) DestroyWindow(page);
}

// Each alpha is painted twice: once to draw the face and once to find it again among the item's
// kept faces. The face must be drawn anew when the caption colour mode or the theme behind the bar
// changes.
TEST_F(NavBarFixture, AnItemFindsItsPictureAgainOnlyWhileNothingThatDecidesItHasChanged) {
    attach_six();
    render();
    const int x = item_pitch;  // item 2
    const RECT caption{x, 61, x + nav_test_item_width, nav_test_item_height};
    const auto gloss = [&] { return pixel(x + gloss_probe.x, gloss_probe.y); };
    for (int alpha : {nav_fade_peak_alpha, nav_fade_peak_alpha, 0, 0}) {  // each drawn, then found
        bar.paint_item(2, nullptr, false, true, false, alpha);
        if (alpha) EXPECT_GT(brightness(gloss()), brightness(nav_test_grey) + 60) << "the highlight";
        else EXPECT_NEAR(brightness(gloss()), brightness(nav_test_grey), 6) << "plain";
        EXPECT_GT(blue_pixels(caption), 20);
    }
    // The faces an item keeps stay within nav_kept_faces however many looks were painted.
    EXPECT_LE(bar.item(2).faces.size(), nav_kept_faces);
    bar.set_caption_colour_mode();  // the complement of grey: no blue
    bar.repaint_item(2, false);
    EXPECT_EQ(blue_pixels(caption), 0) << "the caption's colour";
    bar.set_caption_colour_mode(0);
    ThemeOptions theme;  // another background under the bar
    theme.picture = solid_picture(8, 8, 0x204060);
    theme.picture_mode = picture_stretched;
    engine->set_theme(theme);
    bar.repaint_item(2, false);
    // The gloss now shows the new theme colour through it, so the old face was not reused.
    EXPECT_TRUE(close_to(gloss(), 0x204060, 6)) << std::hex << gloss();
    EXPECT_GT(blue_pixels(caption), 20);
}

// Counts live objects and background snapshots before and after 1000 rounds of hover, fade, click
// and leave, cycling through items 1 to 6.
TEST_F(NavBarFixture, AThousandFadesAndClicksLeaveNoObjectBehind) {
    attach_six();
    render();
    const auto before = live_objects::total();
    const auto snapshots = snapshot_count();
    for (int i = 0; i < 1000; ++i) {
        // Consecutive rounds hit different items, so under single selection each click moves the
        // selection.
        const int item = i % 6 + 1;
        mouse(WM_MOUSEMOVE, centre(item));
        mouse(WM_MOUSEHOVER, centre(item));
        timer_tick();
        timer_tick();
        click(centre(item));
        mouse(WM_MOUSELEAVE, {-1, -1});
        timer_tick();
    }
    EXPECT_EQ(live_objects::total(), before);
    EXPECT_EQ(snapshot_count(), snapshots);
    for (int n = 1; n <= 6; ++n) EXPECT_LE(bar.item(n).faces.size(), nav_kept_faces) << n;
    EXPECT_EQ(clicks.size(), 999u);  // all but the first, on the item selected at the start
}

// Selection follows the item, not the number. After item 2 goes, the old item 4 is number 3 and
// stays selected, so a click on the new number 4 is reported.
TEST_F(NavBarFixture, RemovingAnItemKeepsTheSelectionOnItsItem) {
    attach_six();
    render();
    click(centre(4));
    clicks.clear();
    ASSERT_TRUE(bar.remove_item(2));  // item 4 is item 3 now, item 5 is item 4
    EXPECT_TRUE(bar.is_item_selected(3));
    click(centre(4));
    EXPECT_EQ(clicks, std::vector<int>{4}) << "item 4 taken for the selected one";
    // Item 4 is now the old item 5, selected by the click just before.
    ASSERT_TRUE(bar.remove_item(4));  // the selected item goes: none is selected
    click(centre(4));
    EXPECT_EQ(clicks, (std::vector<int>{4, 4}));
}

// After item 2 goes, the old item 4 now sits at 2 * 103 and keeps its fade-in gloss. The item now
// at 3 * 103 stays plain.
TEST_F(NavBarFixture, RemovingAnEarlierItemKeepsAFadeOnItsItem) {
    attach_six();
    render();
    mouse(WM_MOUSEMOVE, centre(4));
    for (int i = 0; i < 3; ++i) timer_tick();
    ASSERT_TRUE(bar.remove_item(2));  // item 4 is item 3 now
    render();
    timer_tick();
    const int grey = brightness(nav_test_grey);
    EXPECT_GT(brightness(pixel(2 * item_pitch + gloss_probe.x, gloss_probe.y)), grey + 20);
    EXPECT_NEAR(brightness(pixel(3 * item_pitch + gloss_probe.x, gloss_probe.y)), grey, 6);
}

// Deselecting an item that is not selected still returns true but leaves the real selection alone.
// Once item 3 is deselected, clicking it counts as a change and is reported.
TEST_F(NavBarFixture, DeselectingAnItemLeavesTheOthersAndLetsItsNextClickReport) {
    attach_six();
    render();
    EXPECT_TRUE(bar.set_item_selected(3, true));
    EXPECT_TRUE(bar.set_item_selected(5, false));
    EXPECT_TRUE(bar.is_item_selected(3)) << "another item's deselection took the selection";
    const int grey = brightness(nav_test_grey);
    EXPECT_LT(brightness(pixel(2 * item_pitch + frame_probe.x, frame_probe.y)), grey - 60);
    EXPECT_TRUE(bar.set_item_selected(3, false));
    EXPECT_FALSE(bar.is_item_selected(3));
    EXPECT_NEAR(brightness(pixel(2 * item_pitch + frame_probe.x, frame_probe.y)), grey, 6) << "still drawn selected";
    clicks.clear();
    click(centre(3));
    EXPECT_EQ(clicks, std::vector<int>{3});
}

// Over a gap or past the last item no fade starts, so at most one timer tick may arrive in 300 ms.
TEST_F(NavBarFixture, EnteringAndLeavingWhereNoItemIsLeavesNoTimerTicking) {
    attach_six();
    render();
    MessageCounter ticks(host, WM_TIMER, nav_fade_timer_id);
    for (POINT empty : {POINT{100, 40}, POINT{614, 40}}) {  // a gap, the right margin
        ticks.reset();
        mouse(WM_MOUSEMOVE, empty);
        mouse(WM_MOUSEHOVER, empty);
        mouse(WM_MOUSELEAVE, empty);
        pump_messages_for(300);
        EXPECT_LE(ticks.count(), 1) << empty.x;
    }
}

// The fade timer must stop once the fade-in reaches its last step and nothing else fades. It
// restarts for a move to another item and stops again after the fade-out clears.
TEST_F(NavBarFixture, APointerRestingOnAnItemLetsTheTimerStopOnceTheFadeIsIn) {
    attach_six();
    render();
    MessageCounter ticks(host, WM_TIMER, nav_fade_timer_id);
    mouse(WM_MOUSEMOVE, centre(2));
    mouse(WM_MOUSEHOVER, centre(2));
    ASSERT_TRUE(pump_messages_until([&] { return bar.fade_in().step == nav_fade_steps; }, 2000));
    // The pause lets a tick already in flight arrive before counting starts.
    pump_messages_for(100);
    ticks.reset();
    pump_messages_for(300);
    EXPECT_EQ(ticks.count(), 0);
    // Moving on to another item fades again: the timer runs for it and for the fade-out.
    mouse(WM_MOUSEMOVE, centre(3));
    ASSERT_TRUE(pump_messages_until([&] { return bar.fade_in().step == nav_fade_steps; }, 2000));
    EXPECT_EQ(bar.fade_in().item, 3);
    EXPECT_GT(ticks.count(), 0);
    // Leaving fades the item out with the timer, which then stops and clears the fades.
    mouse(WM_MOUSELEAVE, {-1, -1});
    ASSERT_TRUE(pump_messages_until([&] { return bar.fade_out().item == 0; }, 2000));
    EXPECT_EQ(bar.highlighted_item(), 0);
    ticks.reset();
    pump_messages_for(300);
    EXPECT_EQ(ticks.count(), 0);
}

// The host is rendered at 200 wide first and then widened. Item 3's picture at x = 206 + 49 = 255
// lies beyond the old width, so it only appears if the back buffer follows the new size.
TEST_F(NavBarFixture, AResizedHostIsRenderedAtItsNewSize) {
    SetWindowPos(host, nullptr, 0, 0, 200, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    attach_six();
    render();
    SetWindowPos(host, nullptr, 0, 0, 616, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    render();
    EXPECT_TRUE(close_to(pixel(2 * item_pitch + 49, 30), nav_test_green, 4)) << std::hex << pixel(2 * item_pitch + 49, 30);
}

// After reset_bar and attaching to a second picture box, messages sent to the first host must no
// longer reach the bar's click routine.
TEST_F(NavBarFixture, AfterAResetTheOldHostIsNoLongerTheBars) {
    const HWND first = host;
    attach_six();
    render();
    bar.reset_bar();
    host = form().add_control({"图片框2", ControlKind::picture_box, 8, 110, 616, 80, ""});
    attach_six();
    render();
    const POINT p = centre(4);
    SendMessageW(first, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(first, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_TRUE(clicks.empty()) << "the old host still reports to the bar";
    click(centre(4));
    EXPECT_EQ(clicks, std::vector<int>{4});
}

// Resizing the skinned window to 700 x 260 must re-stretch the page, keeping 2 pixels on each
// side.
TEST_F(NavBarFixture, PageWindowsStayStretchedWhenTheSkinnedWindowIsResized) {
    NavHostOptions options;
    options.selection_mode = 1;
    bar.attach_host(host, nav_test_default_width, nav_test_item_height, options);
    HWND page = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    NavItemOptions item;
    item.selected = true;
    item.page_window = page;
    bar.add_item(picture, item);
    SetWindowPos(hwnd(), nullptr, 0, 0, 700, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT placed;
    GetWindowRect(page, &placed);
    MapWindowPoints(HWND_DESKTOP, hwnd(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 2);
    EXPECT_EQ(placed.top, 29 + 80);
    EXPECT_EQ(placed.right, 700 - 2);
    EXPECT_GT(placed.bottom, 200);
    DestroyWindow(page);
}

// An item 20 wide and 10 high has no room for its picture, so the spot at (40, 30) stays the
// background grey.
TEST_F(NavBarFixture, AnItemTooSmallForItsPictureDrawsNone) {
    bar.attach_host(host, nav_test_default_width, nav_test_item_height);
    NavItemOptions item;
    item.caption = "菜单";
    item.width = 20;
    item.height = 10;  // below the caption's font size: no room for the picture
    bar.add_item(solid_picture(64, 64, nav_test_green), item);
    render();
    EXPECT_TRUE(close_to(pixel(40, 30), nav_test_grey, 6)) << std::hex << pixel(40, 30);
}
