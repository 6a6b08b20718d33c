// The frame of a skinned window: caption button layout and hit test, and the full repaint read back
// from the back buffer (base colour, the picture by placement, border, shape, icon, caption text).
#include <optional>

#include "tests/skin/skin_fixture.h"

namespace {

// Three well-separated colours, so close_to can tell the base, the picture and the text apart.
constexpr COLORREF grey = RGB(128, 128, 128), blue = RGB(20, 40, 200), red = RGB(230, 20, 20);

class SkinFrameTest : public SkinFixture {
protected:
    // Passing mode as std::nullopt leaves picture_mode unset; the picture defaults to empty.
    void theme(std::optional<int> mode, COLORREF base, std::vector<uint8_t> picture = {}) {
        ThemeOptions t;
        t.picture = std::move(picture);
        t.colour = base;
        t.picture_mode = mode;
        engine->set_theme(t);
    }
    // Redraws only the first window's back buffer, which pixel() then reads.
    void repaint() { engine->render_window(index(), false); }
};

// One window style and width, with the expected caption strip width and the x of each button from
// left to right.
struct LayoutCase {
    DWORD style;
    int width;
    int strip_width;
    std::vector<int> button_x;
};

TEST_F(SkinFrameTest, CaptionButtonsAreLaidOutFromTheRightByTheWindowsBoxes) {
    // Each extra box adds 27: close alone needs a strip of 41, two buttons 68, three 95. The first
    // button is at width - strip + 3, as 625 - 68 + 3 = 560.
    const LayoutCase cases[] = {
        {WS_MINIMIZEBOX, 625, 68, {560, 587}},                      // the main window
        {0, 226, 41, {188}},                                        // the capture window
        {WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 400, 95, {308, 335, 362}},
    };
    for (const LayoutCase& c : cases) {
        // The new window will sit at this position in forms, since the windows of earlier cases
        // stay open.
        const int n = static_cast<int>(forms.size());
        open_window(c.width, 300, c.style);
        const WindowSkin& r = record(n);
        EXPECT_EQ(c.strip_width, r.caption.strip.width) << c.width;
        EXPECT_EQ(22, r.caption.strip.height);
        ASSERT_EQ(c.button_x.size(), r.caption.buttons.size());
        for (size_t i = 0; i < c.button_x.size(); ++i) {
            EXPECT_EQ(c.button_x[i], static_cast<int>(r.caption.buttons[i].rect.x)) << c.width << " button " << i + 1;
            EXPECT_EQ(1, static_cast<int>(r.caption.buttons[i].rect.y));
        }
        EXPECT_EQ(CaptionButtonKind::close, r.caption.buttons.back().kind);
        EXPECT_EQ(40, static_cast<int>(r.caption.buttons.back().rect.width));
    }
}

TEST_F(SkinFrameTest, HitTestIsStrictAndTheCloseButtonReachesPastItsGlyph) {
    open_window(625, 685, WS_MINIMIZEBOX);
    // Buttons are numbered from 1, and 0 means none. Minimise at x 560 counts only from 561 to
    // 585, close from 588 to 626, and only rows 2 to 18 count.
    const struct {
        int x, y, button;
    } cases[] = {
        {561, 10, 1}, {560, 10, 0},   // the left edge itself is outside
        {585, 10, 1}, {586, 10, 0}, {587, 10, 0}, {588, 10, 2},
        {626, 10, 2},                 // right of the 38-pixel glyph, inside the 40-pixel hit box
        {627, 10, 0}, {600, 1, 0}, {600, 2, 2}, {600, 18, 2}, {600, 19, 0}, {100, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.button, engine->hit_test_caption_button(index(), c.x, c.y)) << c.x << "," << c.y;
}

// Heights below 25 are raised to 25; larger ones are kept.
TEST_F(SkinFrameTest, CaptionHeightIsAtLeastTwentyFive) {
    AttachOptions low, high;
    low.caption_height = 10;
    high.caption_height = 40;
    open_window(300, 200, 0, low);
    open_window(300, 200, 0, high);
    EXPECT_EQ(25, record(0).caption_height);
    EXPECT_EQ(40, record(1).caption_height);
}

// The window region cuts the corners (0,0) and (399,299) while keeping (3,150) on the left edge at
// mid-height.
TEST_F(SkinFrameTest, TheBaseColourFillsTheRoundedShapeAndTheCornersLieOutside) {
    theme(std::nullopt, blue);
    open_window(400, 300);
    repaint();
    EXPECT_TRUE(close_to(blue, pixel(200, 150))) << std::hex << pixel(200, 150);
    EXPECT_EQ(RGB(0, 0, 0), pixel(0, 0));  // outside the painted shape: the dark border's colour
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(hwnd(), region));
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, 399, 299));
    EXPECT_TRUE(PtInRegion(region, 200, 150));
    EXPECT_TRUE(PtInRegion(region, 3, 150));
    DeleteObject(region);
}

// Points where the 100 x 80 picture must show, and points where the base colour must show.
struct PlacementCase {
    int mode;
    std::vector<POINT> picture_points, base_points;
};

TEST_F(SkinFrameTest, ThePictureIsPlacedByItsMode) {
    const std::vector<uint8_t> picture = solid_picture(100, 80, red);
    // In the 400 x 300 window, mode 0 puts the picture at the top left, 1 at the top right, 2 in
    // the centre and 4 along the top; mode 3 covers all three of its test points.
    const PlacementCase cases[] = {
        {0, {{40, 50}}, {{300, 250}, {150, 50}}},
        {1, {{380, 50}}, {{50, 50}, {200, 250}}},
        {2, {{200, 150}}, {{50, 150}, {200, 250}}},
        {3, {{200, 150}, {50, 250}, {380, 60}}, {}},
        {4, {{50, 50}, {150, 50}, {380, 50}}, {{200, 200}}},
        {7, {}, {{50, 50}, {200, 150}}},  // an unknown mode draws no picture
    };
    open_window(400, 300);
    // One window is rethemed for every case, so each repaint must fully replace the previous
    // case's picture.
    for (const PlacementCase& c : cases) {
        theme(c.mode, blue, picture);
        repaint();
        for (POINT p : c.picture_points)
            EXPECT_TRUE(close_to(red, pixel(p.x, p.y), 12)) << "mode " << c.mode << " at " << p.x << "," << p.y << std::hex
                                                        << " " << pixel(p.x, p.y);
        for (POINT p : c.base_points)
            EXPECT_TRUE(close_to(blue, pixel(p.x, p.y), 12)) << "mode " << c.mode << " at " << p.x << "," << p.y << std::hex
                                                         << " " << pixel(p.x, p.y);
    }
}

TEST_F(SkinFrameTest, ADarkOuterAndALightInnerBorder) {
    theme(std::nullopt, grey);
    open_window(400, 300);
    repaint();
    // brightness sums the three channels, so grey's base is about 384. The outer column must be
    // over 150 below it and the inner one over 150 above.
    const int base = brightness(pixel(200, 150));
    EXPECT_LT(brightness(pixel(0, 150)), base - 150);
    EXPECT_GT(brightness(pixel(1, 150)), base + 150);
    EXPECT_LT(brightness(pixel(200, 299)), base - 150);  // along the bottom
    EXPECT_GT(brightness(pixel(200, 298)), base + 150);
    EXPECT_TRUE(close_to(grey, pixel(5, 150)));
}


TEST_F(SkinFrameTest, TheCaptionShowsTheIconAndTheOutlinedText) {
    theme(std::nullopt, blue);
    open_window(400, 300);
    repaint();
    int icon = 0, white_text = 0, dark_outline = 0;
    // Counts pixels in the icon's square, x 9 to 25 by y 5 to 21, that differ from the blue ground
    // by more than 20.
    for (int y = 5; y < 22; ++y)
        for (int x = 9; x < 26; ++x)
            if (!close_to(blue, pixel(x, y), 20)) ++icon;
    // The text's band starts at x 29, to the right of the icon.
    for (int y = 8; y < 24; ++y)
        for (int x = 29; x < 120; ++x) {
            const COLORREF c = pixel(x, y);
            if (close_to(RGB(255, 255, 255), c, 30)) ++white_text;
            // the grey halo over the blue ground: greyer, and far from white
            if (red_of(c) > red_of(blue) + 40 && red_of(c) < 200 && blue_of(c) < blue_of(blue) - 20) ++dark_outline;
        }
    EXPECT_GT(icon, 60);
    EXPECT_GT(white_text, 40);   // four characters of 测试窗口, white and bold
    EXPECT_GT(dark_outline, 20);  // the grey halo around them
}

TEST_F(SkinFrameTest, WithoutTheCaptionNeitherBorderNorCaptionNorButtonsAreDrawn) {
    theme(std::nullopt, grey);
    AttachOptions options;
    options.caption_active = false;
    open_window(400, 300, WS_MINIMIZEBOX, options);
    repaint();
    // Without the caption, the inner border at (1,150), the icon, the text and both buttons' spots
    // all show plain grey.
    for (POINT p : {POINT{1, 150}, POINT{15, 12}, POINT{60, 14}, POINT{380, 10}, POINT{350, 10}})
        EXPECT_TRUE(close_to(grey, pixel(p.x, p.y))) << p.x << "," << p.y;
    // No caption is drawn, so no caption cache is built.
    EXPECT_FALSE(record().frame.caption_cache);
}

TEST_F(SkinFrameTest, WithoutCaptionTextNeitherIconNorTextButTheButtons) {
    theme(std::nullopt, grey);
    AttachOptions options;
    options.caption_text_shown = false;
    open_window(400, 300, 0, options);
    repaint();
    // The icon's spot at (15,12) and the text's spots at (40,14) and (60,14) stay grey.
    for (POINT p : {POINT{15, 12}, POINT{40, 14}, POINT{60, 14}}) EXPECT_TRUE(close_to(grey, pixel(p.x, p.y))) << p.x;
    int close_glyph = 0;
    // Along row 10 the close glyph spans x 362 to 397; more than 4 pixels off grey show that it
    // was drawn.
    for (int x = 362; x < 398; ++x)
        if (!close_to(grey, pixel(x, 10), 20)) ++close_glyph;
    EXPECT_GT(close_glyph, 4);
}

// The engine's operations beyond those the program calls.

TEST_F(SkinFrameTest, AStatusStripShowsItsItems) {
    theme(std::nullopt, grey);
    AttachOptions options;
    options.status_height = 24;
    // A first item 80 wide, and a second of width -1, which takes the rest of the strip.
    options.status_items = std::vector<StatusItem>{{80, "就绪", {}, RGB(255, 255, 0)}, {-1, "", {}, 0}};
    open_window(400, 300, 0, options);
    repaint();
    const WindowSkin& r = record();
    // The strip's top is 300 - 3 - 24 - 1 = 272.
    EXPECT_EQ((IntRect{3, 300 - 3 - 24 - 1, 394, 24}.y), r.status.rect.y);
    ASSERT_EQ(2u, r.status.item_rects.size());
    EXPECT_EQ(3, r.status.item_rects[0].x);
    EXPECT_EQ(83, r.status.item_rects[1].x);
    // The second item starts at 83 = 3 + 80 and runs to 397, so it is 314 wide.
    EXPECT_EQ(400 - 3 - 83, r.status.item_rects[1].width);  // the rest of the strip
    auto yellow_pixels = [&] {
        int n = 0;
        for (int y = r.status.rect.y; y < r.status.rect.y + 24; ++y)
            for (int x = 83; x < 200; ++x)
                if (red_of(pixel(x, y)) > 200 && green_of(pixel(x, y)) > 200 && blue_of(pixel(x, y)) < 120) ++n;
        return n;
    };
    // The second item is empty at first, so nothing is yellow yet.
    EXPECT_EQ(0, yellow_pixels());
    // Items are numbered from 1. Setting item 2 redraws without a call to repaint, and item 3 does
    // not exist, so the next call fails.
    EXPECT_TRUE(engine->set_status_item(hwnd(), 2, "播放中", std::nullopt, RGB(255, 255, 0)));
    EXPECT_GT(yellow_pixels(), 20);
    EXPECT_FALSE(engine->set_status_item(hwnd(), 3, "x"));
    EXPECT_TRUE(engine->set_status_style(hwnd(), {}));
    EXPECT_TRUE(record().status.invert_colour);
}

TEST_F(SkinFrameTest, ACustomCaptionButtonGoesInFrontAndRunsItsRoutine) {
    open_window(400, 300, WS_MINIMIZEBOX);
    int runs = 0;
    EXPECT_TRUE(engine->add_caption_button(hwnd(), solid_picture(26, 18, red), "设置", [&] { ++runs; }));
    const WindowSkin& r = record();
    // The custom button adds the same 27 as a built-in box and goes first, before minimise.
    EXPECT_EQ(68 + 27, r.caption.strip.width);
    ASSERT_EQ(3, r.caption.count());
    EXPECT_EQ(CaptionButtonKind::custom, r.caption.buttons[0].kind);
    const RECT area = engine->get_caption_button_area(hwnd());
    // The area starts one pixel right of the strip's left edge: 400 - 95 + 1 = 306.
    EXPECT_EQ(400 - 95 + 1, area.left);
    EXPECT_EQ(22, area.bottom);
    click(static_cast<int>(r.caption.buttons[0].rect.x) + 10, 10);
    EXPECT_EQ(1, runs);
    // A null window is refused.
    EXPECT_FALSE(engine->add_caption_button(nullptr, {}, "", nullptr));
}

TEST_F(SkinFrameTest, TheCaptionFontAndColoursCanChange) {
    theme(std::nullopt, grey);
    open_window(400, 300);
    repaint();
    CaptionFont font;
    font.text_colour = RGB(255, 0, 0);
    // The change redraws the caption by itself; no repaint() comes before the count.
    EXPECT_TRUE(engine->set_caption_font(hwnd(), font));
    int red_text = 0;
    for (int y = 8; y < 24; ++y)
        for (int x = 29; x < 120; ++x)
            if (close_to(RGB(255, 0, 0), pixel(x, y), 30)) ++red_text;
    EXPECT_GT(red_text, 40);
    // The default font name stays in place when only the colour is set.
    EXPECT_EQ("宋体", record().caption_text.font_name);
    EXPECT_FALSE(engine->set_caption_font(nullptr, font));
}

TEST_F(SkinFrameTest, AWindowPictureReplacesTheThemeForThatWindowAlone) {
    theme(std::nullopt, grey);
    open_window(400, 300);
    open_window(400, 300);
    // Only window 0 gets the picture; window 1 keeps the grey theme.
    EXPECT_TRUE(engine->set_window_picture(hwnd(0), solid_picture(50, 50, red), picture_stretched));
    engine->render_window(index(0), false);
    engine->render_window(index(1), false);
    EXPECT_TRUE(close_to(red, pixel(200, 150, 0), 12));
    EXPECT_TRUE(close_to(grey, pixel(200, 150, 1)));
    // An empty picture is refused.
    EXPECT_FALSE(engine->set_window_picture(hwnd(1), {}));
}

TEST_F(SkinFrameTest, CaptionButtonPicturesCanBeReplaced) {
    theme(std::nullopt, grey);
    open_window(400, 300);
    repaint();
    CaptionGlyphs glyphs;
    glyphs.close = solid_picture(38, 18, RGB(0, 255, 0));
    EXPECT_TRUE(engine->set_caption_button_pictures(hwnd(), glyphs));
    // The close glyph is 38 wide at the strip's right end, so (375,12) falls on the new green
    // picture without a repaint.
    EXPECT_GT(green_of(pixel(375, 12)), 180);
    EXPECT_FALSE(engine->set_caption_button_pictures(nullptr, glyphs));
}

TEST_F(SkinFrameTest, ThemeColourTextColourAndAccent) {
    theme(std::nullopt, blue);
    EXPECT_EQ(blue, engine->get_theme_colour());
    EXPECT_EQ(default_accent_colour, skin_state().options.accent_colour);
    ThemeOptions follow;
    follow.colour = red;
    // An accent of -1 makes the accent follow the theme colour, here red.
    follow.accent = -1;
    engine->set_theme(follow);
    EXPECT_EQ(red, skin_state().options.accent_colour);
    ThemeOptions picture_only;
    picture_only.picture = solid_picture(10, 10, grey);
    // A theme with only a picture gets tiled placement and the default accent; its colour reads
    // back with the alpha byte set.
    engine->set_theme(picture_only);
    EXPECT_EQ(picture_tiled, skin_state().theme.picture_mode);
    EXPECT_EQ(0xFF000000u | grey, engine->get_theme_colour());
    EXPECT_EQ(default_accent_colour, skin_state().options.accent_colour);

    open_window(400, 300);
    HWND label = form().add_control({"标签", ControlKind::label, 10, 40, 80, 20, "标签"});
    engine->set_control_text_colour(label, RGB(1, 2, 3));
    // The text colour is kept as the label's Kj_Ztys window property.
    EXPECT_EQ(static_cast<intptr_t>(RGB(1, 2, 3)), int_property(label, L"Kj_Ztys"));
}

TEST_F(SkinFrameTest, ControlOptionsRecordWhetherAnAlphaWasGiven) {
    // A second argument, even 0, is stored and marks the alpha as given. Without it, the alpha is
    // 160 and marked as not given.
    engine->set_control_options(true, 0);
    EXPECT_EQ(0, skin_state().options.list_alpha);
    EXPECT_TRUE(skin_state().options.list_alpha_set);
    engine->set_control_options(true);
    EXPECT_EQ(160, skin_state().options.list_alpha);
    EXPECT_FALSE(skin_state().options.list_alpha_set);
    EXPECT_EQ(1, skin_state().options.slider_style);
}

}  // namespace
