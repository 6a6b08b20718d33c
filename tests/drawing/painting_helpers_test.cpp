// The painting helpers the skins share, drawn into real bitmaps: colour conversion, rounded shapes,
// glow, child clipping, measured, outlined and halo text, the skin pictures and the finished-face cache.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/platform/gdi_owners.h"
#include "core/platform/live_objects.h"
#include "drawing/clip_children.h"
#include "drawing/colour.h"
#include "drawing/face_cache.h"
#include "drawing/glow.h"
#include "drawing/indexed_pixels.h"
#include "drawing/picture_cache.h"
#include "drawing/painted_text.h"
#include "drawing/round_rect.h"
#include "drawing/skin_pictures.h"
#include "drawing/solid_brush.h"
#include "tests/drawing/pixels.h"

using namespace drawing;

namespace {

// Opaque ARGB constants: alpha in the top byte, then red, green and blue.
constexpr Argb white = 0xFFFFFFFF, black = 0xFF000000, grey = 0xFF808080;

// One row of the conversion table: a COLORREF laid out 0x00BBGGRR, the alpha to apply, whether to
// apply it, and the ARGB expected.
struct ColourCase {
    COLORREF colour;
    int alpha;
    bool use_alpha;
    Argb expected;
};

class ArgbFromColorref : public testing::TestWithParam<ColourCase> {};

TEST_P(ArgbFromColorref, SwapsRedAndBlueAndPutsTheAlphaOnTop) {
    const ColourCase& c = GetParam();
    // Worked row: 0xDDCA22 has red 0x22, green 0xCA and blue 0xDD; with alpha 120 (0x78) it
    // becomes 0x7822CADD.
    EXPECT_EQ(argb_from_colorref(c.colour, c.alpha, c.use_alpha), c.expected) << std::hex << c.colour;
}

// With use_alpha false the result is opaque whatever the alpha says; an alpha over 255 reads as
// 255 and one under zero as 0, as the 300 and -5 rows show.
INSTANTIATE_TEST_SUITE_P(Table, ArgbFromColorref,
                         testing::Values(ColourCase{0xDDCA22, 120, true, 0x7822CADD},
                                         ColourCase{0xFFFFFF, 0, false, 0xFFFFFFFF},  // the flag decides
                                         ColourCase{0xFFFFFF, 0, true, 0x00FFFFFF},
                                         ColourCase{0x0000FF, 255, true, 0xFFFF0000},
                                         ColourCase{0xFF0000, 255, true, 0xFF0000FF},
                                         ColourCase{0x123456, 128, true, 0x80563412},
                                         ColourCase{0x123456, 300, true, 0xFF563412},  // clamped
                                         ColourCase{0x123456, -5, true, 0x00563412}));

// The path filled in black on a white bitmap.
Bitmap filled_path(const Path& path, int width, int height) {
    Bitmap bitmap = filled_bitmap(width, height, white);
    // The temporary Graphics is destroyed at the end of this statement, before the bitmap is
    // returned.
    Graphics(bitmap).fill_path(SolidBrush(black), path);
    return bitmap;
}

// A 120 x 110 rounded rectangle at (2, 2) on a 130 x 120 canvas leaves a white margin on every
// side, so cut-off corners show as white.
Bitmap round_rect_fill(float corner) {
    Path path;
    add_round_rect(path, 2, 2, 120, 110, corner);
    return filled_path(path, 130, 120);
}

// Reads b at a's coordinates before it compares the sizes, so b must be at least as large as a;
// that holds here because both come from round_rect_fill.
bool same_pixels(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return a.width() == b.width() && a.height() == b.height();
}

// A corner radius passed in, and the radius it must draw exactly like.
struct CornerClamp {
    float given, drawn_as;
};

class RoundRectCorners : public testing::TestWithParam<CornerClamp> {};

TEST_P(RoundRectCorners, AreClampedToOneToAHundred) {
    EXPECT_TRUE(same_pixels(round_rect_fill(GetParam().given), round_rect_fill(GetParam().drawn_as)))
        << GetParam().given;
}

INSTANTIATE_TEST_SUITE_P(Table, RoundRectCorners,
                         testing::Values(CornerClamp{0, 1}, CornerClamp{-20, 1}, CornerClamp{250, 100},
                                         CornerClamp{100.5f, 100}));

TEST(RoundRect, RoundsItsCornersAndFillsItsMiddle) {
    const Bitmap bitmap = round_rect_fill(40);
    // (3, 3) is one pixel inside the rectangle's corner but outside a 40 radius arc, so it stays
    // white; (120, 110) is the same at the far corner, since the shape ends at 122, 112.
    EXPECT_EQ(bitmap.pixel(3, 3), white) << "cut off by the top left arc";
    EXPECT_EQ(bitmap.pixel(120, 110), white) << "cut off by the bottom right arc";
    EXPECT_EQ(bitmap.pixel(60, 55), black);
    // (60, 4) and (4, 55) lie two pixels inside the straight edges, far from any arc, so they must
    // be filled.
    EXPECT_EQ(bitmap.pixel(60, 4), black) << "the straight top edge";
    EXPECT_EQ(bitmap.pixel(4, 55), black) << "the straight left edge";
}

TEST(RoundRect, TopOutlineRoundsOnlyTheTop) {
    Path path;
    // Only the top corners of the 60 x 40 shape are rounded; (2, 38) and (57, 38) sit beside the
    // bottom corners and must be filled.
    add_top_round_rect(path, 0, 0, 60, 40, 30);
    const Bitmap bitmap = filled_path(path, 62, 42);
    EXPECT_EQ(bitmap.pixel(2, 2), white);
    EXPECT_EQ(bitmap.pixel(57, 2), white);
    EXPECT_EQ(bitmap.pixel(2, 38), black) << "square bottom corners";
    EXPECT_EQ(bitmap.pixel(57, 38), black);
}

// A black glow on white is read through its red channel, so a lower red means a stronger glow.
TEST(Glow, IsStrongestOnThePath) {
    Bitmap bitmap = filled_bitmap(60, 60, white);
    Path path;
    path.add_rectangle(20, 20, 20, 20);
    {
        Graphics graphics(bitmap);
        draw_glow(graphics, path, 6, RGB(0, 0, 0), 60);
    }
    // (30, 20) lies on the square's top edge, (30, 18) two pixels outside it, and (30, 5) fifteen
    // pixels outside, beyond a glow of size 6, so it must stay pure white.
    const int on_path = red_of(bitmap.pixel(30, 20)), near_it = red_of(bitmap.pixel(30, 18)),
              far_off = red_of(bitmap.pixel(30, 5));
    EXPECT_LT(on_path, near_it);
    EXPECT_LT(near_it, far_off);
    EXPECT_EQ(far_off, 255);
}

// Three 20 x 20 children at x 0, 30 and 60; only the one that is both visible and without
// WS_EX_TRANSPARENT is expected to be cut out of the parent's painting.
TEST(ClipChildren, LeavesVisibleOpaqueChildrenUnpainted) {
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    auto child = [&](int x, DWORD style, DWORD ex_style) {
        return CreateWindowExW(ex_style, L"STATIC", L"", WS_CHILD | style, x, 10, 20, 20, parent, nullptr, nullptr,
                               nullptr);
    };
    child(0, WS_VISIBLE, 0);                       // excluded
    child(30, 0, 0);                               // hidden: painted over
    child(60, WS_VISIBLE, WS_EX_TRANSPARENT);      // transparent: painted over

    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    // A negative height makes the section top-down, so row y of bits is screen row y.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 100, -100, 1, 32, BI_RGB};
    void* bits = nullptr;
    UniqueBitmap surface(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(surface);
    {
        SelectScope select(dc.get(), surface.get());
        // clip_children must hand back the DC it was given; the red fill that follows must then
        // skip the excluded child's rectangle.
        EXPECT_EQ(clip_children(parent, dc.get()), dc.get());
        UniqueBrush brush(CreateSolidBrush(RGB(255, 0, 0)));
        RECT all{0, 0, 100, 100};
        FillRect(dc.get(), &all, brush.get());
        // GdiFlush makes pending GDI drawing reach the section's memory before bits is read
        // directly.
        GdiFlush();
    }
    const auto* pixels = static_cast<const uint32_t*>(bits);
    // Compares the three colour bytes only; a DIB pixel is 0x00RRGGBB, so the red fill reads
    // 0xFF0000 and the untouched section reads 0.
    auto at = [&](int x, int y) { return pixels[y * 100 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(10, 20), 0u) << "the visible child";
    EXPECT_EQ(at(40, 20), 0xFF0000u) << "the hidden child";
    EXPECT_EQ(at(70, 20), 0xFF0000u) << "the transparent child";
    // (10, 50) is below every child, so the fill must reach it.
    EXPECT_EQ(at(10, 50), 0xFF0000u);
    DestroyWindow(parent);
}

TEST(MeasureText, GrowsWithTheText) {
    const TextFont font{"宋体", 12};
    // An empty text still measures 1, and the NEAR check takes that 1 off both widths, so eight Ws
    // must measure about twice four Ws, within 4 pixels.
    EXPECT_EQ(measure_text("", font), 1);
    const int four = measure_text("WWWW", font), eight = measure_text("WWWWWWWW", font);
    EXPECT_GT(four, measure_text("W", font));
    EXPECT_NEAR(eight - 1, 2 * (four - 1), 4);
    // The same text must grow wider when the size doubles from 12 to 24.
    EXPECT_GT(measure_text("音效", TextFont{"宋体", 24}), measure_text("音效", font));
}

TEST(OutlinedText, LeavesTextInkInsideAnOutline) {
    Bitmap bitmap = filled_bitmap(120, 30, grey);
    {
        Graphics graphics(bitmap);
        // White text with a red outline 1 wide on grey; the outline count takes pixels whose red
        // exceeds green by more than 40, which neither the white text nor the grey background do.
        draw_outlined_text(graphics, "澜汐音效", gp::RectF(4, 4, 110, 22), RGB(255, 255, 255), RGB(255, 0, 0), 1,
                           TextFont{"宋体", 13, gp::FontStyleBold});
    }
    EXPECT_GT(pixels_near(bitmap, white, 40), 20) << "the text";
    int outline = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const Argb c = bitmap.pixel(x, y);
            if (red_of(c) > green_of(c) + 40) ++outline;
        }
    EXPECT_GT(outline, 20) << "the red outline";
    // Only rows 0 .. 2 are probed, with tolerance 8; row 3 is left for an outline 1 wide around a
    // box that starts at y 4.
    EXPECT_EQ(ink_pixels(bitmap, 0, 0, 120, 3, grey, 8), 0) << "nothing above the box but the outline's pixel";
}

TEST(HaloText, DrawsDarkTextOverALightHalo) {
    Bitmap bitmap = filled_bitmap(140, 40, grey);
    {
        Graphics graphics(bitmap);
        draw_halo_text(graphics, "停止播放", gp::RectF(10, 10, 120, 20), RGB(0, 0, 0), RGB(255, 255, 255), 4);
    }
    // Counts by the red channel alone: below 60 is the black text, above 170 the white halo, and
    // the grey background at 128 is neither.
    int dark = 0, light = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 140; ++x) {
            const int level = red_of(bitmap.pixel(x, y));
            dark += level < 60;
            light += level > 170;
        }
    EXPECT_GT(dark, 20) << "the text";
    EXPECT_GT(light, 20) << "the halo";
    // The box spans y 10 .. 30 and the halo is 4, so rows 0 .. 3 and 34 .. 39 lie beyond its reach
    // and must stay grey within tolerance 4.
    EXPECT_EQ(ink_pixels(bitmap, 0, 0, 140, 4, grey, 4), 0) << "the halo stays near the text";
    EXPECT_EQ(ink_pixels(bitmap, 0, 34, 140, 6, grey, 4), 0);
}

// A box width and height under which draw_halo_text must draw nothing.
struct EmptyBox {
    float width, height;
};

class HaloTextEmptyBoxes : public testing::TestWithParam<EmptyBox> {};

TEST_P(HaloTextEmptyBoxes, DrawNothing) {
    Bitmap bitmap = filled_bitmap(40, 40, grey);
    // Both that nothing is drawn and that the live count returns to its start are checked, so an
    // early return must still release whatever it made.
    const auto before = live_objects::total();
    {
        Graphics graphics(bitmap);
        draw_halo_text(graphics, "音效", gp::RectF(5, 5, GetParam().width, GetParam().height), RGB(0, 0, 0),
                       RGB(255, 255, 255), 4);
    }
    EXPECT_EQ(ink_pixels(bitmap, grey, 0), 0);
    EXPECT_EQ(live_objects::total(), before);
}

// Zero and negative sides, and sides under the halo size of 4 passed in, such as 3.9 and 3, must
// all draw nothing.
INSTANTIATE_TEST_SUITE_P(UnderTheHaloSize, HaloTextEmptyBoxes,
                         testing::Values(EmptyBox{0, 20}, EmptyBox{20, 0}, EmptyBox{-5, 20}, EmptyBox{20, -5},
                                         EmptyBox{3.9f, 20}, EmptyBox{20, 3}));

// fill is an ARGB pixel; average is the COLORREF expected back, with red in its low byte and 0xFF
// in its top byte.
struct SolidPicture {
    Argb fill;
    COLORREF average;
};

class AveragePictureColour : public testing::TestWithParam<SolidPicture> {};

// Worked row: ARGB 0xFF123456 (red 0x12, green 0x34, blue 0x56) averages to 0xFF563412, the colour
// bytes reversed into COLORREF order with 0xFF kept on top.
TEST_P(AveragePictureColour, OfASolidPictureIsItsColour) {
    EXPECT_EQ(average_picture_colour(solid_png(40, 30, GetParam().fill), average_colour_samples), GetParam().average);
}

INSTANTIATE_TEST_SUITE_P(Table, AveragePictureColour,
                         testing::Values(SolidPicture{0xFFFF0000, 0xFF0000FF}, SolidPicture{0xFF0000FF, 0xFFFF0000},
                                         SolidPicture{0xFF123456, 0xFF563412}, SolidPicture{0xFFFFFFFF, 0xFFFFFFFF},
                                         SolidPicture{0xFF000000, 0xFF000000}));

TEST(AveragePictureColourOf, AStripSamplesOnlyTheStrip) {
    Bitmap picture = filled_bitmap(40, 40, black);
    Graphics(picture).fill_rectangle(SolidBrush(white), gp::RectF(30, 0, 10, 40));
    const std::vector<uint8_t> png = picture.save_png();
    // A 40 x 40 black picture whose right 10 columns are white; a strip of 10 that averages to
    // pure white shows that this strip covers only those columns.
    EXPECT_EQ(average_picture_colour(png, average_colour_samples, 10), 0xFFFFFFFFu);
    const COLORREF whole = average_picture_colour(png);
    // Averaging the whole picture, with white over 10 of 40 columns, gives red near 255 / 4, about
    // 64, with 20 allowed either way.
    EXPECT_NEAR(GetRValue(whole), 64, 20) << "a quarter of the picture is white";
}

TEST(AveragePictureColourOf, AnUndecodablePictureIsBlack) {
    const std::vector<uint8_t> noise = {1, 2, 3, 4};
    // Bytes that do not decode give 0xFF000000, black in the same COLORREF form as the table
    // above.
    EXPECT_EQ(average_picture_colour(noise), 0xFF000000u);
}

// Red 0x33, green 0x66 and blue 0x99 differ, so the COLORREF and ARGB forms differ, and a swapped
// channel would show.
constexpr COLORREF fade_colour = RGB(0x33, 0x66, 0x99);

TEST(FadePictureEdges, RightAndBottomEndInTheColour) {
    // A transparent picture shows the fade's own alpha.
    const std::vector<uint8_t> faded = fade_picture_edges(solid_png(100, 80, 0), fade_colour);
    const Bitmap result = Bitmap::from_bytes(faded);
    ASSERT_EQ(result.width(), 100);
    ASSERT_EQ(result.height(), 80);
    // f = 30: the right band covers x 71 .. 100, the bottom band y 51 .. 80.
    EXPECT_GE(alpha_of(result.pixel(99, 10)), 240);
    // Alpha is forced to full before the colour is compared, because the band's last pixel may
    // fall short of 255.
    EXPECT_TRUE(near_colour(result.pixel(99, 10) | 0xFF000000, argb_from_colorref(fade_colour), 3));
    // At x 71, the band's first column, the fade has barely begun, so alpha is at most 20; x 69
    // lies outside the band and keeps the transparent source.
    EXPECT_LE(alpha_of(result.pixel(71, 10)), 20);
    EXPECT_EQ(alpha_of(result.pixel(69, 10)), 0) << "left of the band";
    EXPECT_GE(alpha_of(result.pixel(10, 79)), 240);
    EXPECT_LE(alpha_of(result.pixel(10, 51)), 20);
    EXPECT_EQ(alpha_of(result.pixel(10, 49)), 0) << "above the band";
    EXPECT_EQ(alpha_of(result.pixel(5, 10)), 0) << "no fade on the left";
}

TEST(FadePictureEdges, PictureAtTheRightFadesItsLeftEdge) {
    // Passing 20 and false fades a band 20 wide on the left instead of the right; the bottom band
    // stays, as the check at (50, 79) shows.
    const Bitmap result = Bitmap::from_bytes(fade_picture_edges(solid_png(100, 80, 0), fade_colour, 20, false));
    ASSERT_EQ(result.width(), 100);
    EXPECT_GE(alpha_of(result.pixel(0, 10)), 240);
    EXPECT_LE(alpha_of(result.pixel(19, 10)), 20);
    EXPECT_EQ(alpha_of(result.pixel(30, 10)), 0);
    EXPECT_EQ(alpha_of(result.pixel(99, 10)), 0) << "no fade on the right";
    EXPECT_GE(alpha_of(result.pixel(50, 79)), 240);
}

TEST(FadePictureEdges, KeepsThePictureOutsideTheBands) {
    const Bitmap result = Bitmap::from_bytes(fade_picture_edges(solid_png(60, 60, 0xFFFF0000), fade_colour));
    EXPECT_EQ(result.pixel(5, 5), 0xFFFF0000u);
    // On an opaque red picture, (5, 5) lies outside both bands and is unchanged, while the far
    // right column takes the fade colour within 12.
    EXPECT_TRUE(near_colour(result.pixel(59, 5), argb_from_colorref(fade_colour), 12)) << std::hex << result.pixel(59, 5);
}

TEST(FadePictureEdges, OfAnUndecodablePictureIsEmpty) {
    const std::vector<uint8_t> noise = {1, 2, 3, 4};
    // Undecodable input gives an empty byte vector rather than a picture.
    EXPECT_TRUE(fade_picture_edges(noise, fade_colour).empty());
}

// A 10 x 4 tile, red at x 0 .. 4 and blue at x 5 .. 9, tiled across 25: the second copy is
// mirrored, so it reads blue then red, and the third copy, cut off at 25, shows only its red half.
TEST(TilePictureStrip, AlternatesThePictureAndItsMirror) {
    constexpr Argb red = 0xFFFF0000, blue = 0xFF0000FF;
    Bitmap tile = filled_bitmap(10, 4, red);
    Graphics(tile).fill_rectangle(SolidBrush(blue), gp::RectF(5, 0, 5, 4));
    const Bitmap strip = tile_picture_strip(tile.save_png(), 25);
    ASSERT_EQ(strip.width(), 25);
    ASSERT_EQ(strip.height(), 4);
    const Argb expected[] = {red, blue, blue, red, red, red};  // x = 2, 7 | 12, 17 | 22, 24
    const int xs[] = {2, 7, 12, 17, 22, 24};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(strip.pixel(xs[i], 1), expected[i]) << "x " << xs[i];
}

// The strip is tested as a bool: a zero or negative width and undecodable bytes give a false one,
// while a width of 5, under the tile's 10, still gives a strip.
TEST(TilePictureStrip, WithoutAWidthOrPictureIsEmpty) {
    const std::vector<uint8_t> tile = solid_png(10, 4, 0xFF00FF00);
    EXPECT_FALSE(tile_picture_strip(tile, 0));
    EXPECT_FALSE(tile_picture_strip(tile, -3));
    EXPECT_FALSE(tile_picture_strip(std::vector<uint8_t>{1, 2}, 30));
    EXPECT_TRUE(tile_picture_strip(tile, 5)) << "narrower than one copy";
}

// A memory DC holding a top-down 32-bit section whose pixels the test writes, as the skins' are.
class PixelDc {
public:
    // A negative height makes the section top-down, so at(x, y) indexes row y from the top with a
    // stride of width pixels.
    PixelDc(int width, int height) : width_(width), dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<std::uint32_t*>(bits);
        // The select sits in an optional so that it is made after the bitmap exists; since select_
        // is declared last, it is destroyed before bitmap_ and dc_.
        select_.emplace(dc_.get(), bitmap_.get());
    }
    HDC dc() const { return dc_.get(); }
    std::uint32_t& at(int x, int y) { return bits_[y * width_ + x]; }
    // Drops the top byte, so comparisons see only the colour.
    std::uint32_t rgb(int x, int y) const { return bits_[y * width_ + x] & 0xFFFFFF; }

private:
    int width_;
    UniqueMemoryDc dc_;
    UniqueBitmap bitmap_;
    std::uint32_t* bits_ = nullptr;
    std::optional<SelectScope> select_;
};

// A picture of distinct pixels.
void fill_pattern(PixelDc& p, int width, int height) {
    // Pixel i, counting from 1, is 0x010203 * i; for the 100 pixels used here this stays under
    // 0x01000000, so the colour bytes alone tell every pixel apart.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.at(x, y) = 0x010203u * static_cast<std::uint32_t>(y * width + x + 1);
}

TEST(FaceCache, DrawsARememberedPictureBackPixelForPixel) {
    PixelDc source(8, 6), target(8, 6);
    fill_pattern(source, 8, 6);
    FaceCache cache;
    // Remembers the 4 x 4 area from (2, 1) under key 7 and draws it at (1, 2), so target (1 + x, 2
    // + y) must equal source (2 + x, 1 + y).
    cache.remember(7, source.dc(), RECT{2, 1, 6, 5});
    EXPECT_TRUE(cache.holds(7));
    EXPECT_FALSE(cache.draw(8, target.dc(), 0, 0)) << "nothing under another key";
    ASSERT_TRUE(cache.draw(7, target.dc(), 1, 2));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(target.rgb(1 + x, 2 + y), source.rgb(2 + x, 1 + y)) << x << "," << y;
    // (0, 0) of the target must keep the zero the section started with.
    EXPECT_EQ(target.rgb(0, 0), 0u) << "nothing drawn outside it";
}

TEST(FaceCache, KeepsTheMostRecentlyUsedPicturesWithinItsCapacity) {
    PixelDc source(4, 4), target(4, 4);
    // With capacity 2, drawing key 1 makes it more recent than key 2, so remembering key 3 pushes
    // out key 2.
    FaceCache cache(2);
    cache.remember(1, source.dc(), RECT{0, 0, 4, 4});
    cache.remember(2, source.dc(), RECT{0, 0, 4, 4});
    cache.draw(1, target.dc(), 0, 0);
    cache.remember(3, source.dc(), RECT{0, 0, 4, 4});
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_TRUE(cache.holds(1));
    EXPECT_FALSE(cache.holds(2)) << "the least recently used goes";
    EXPECT_TRUE(cache.holds(3));
    cache.remember(4, source.dc(), RECT{2, 2, 6, 6});  // not inside the source: nothing is kept
    EXPECT_FALSE(cache.holds(4));
}

TEST(Fingerprint, TheSamePixelsAnywhereAreAlikeAndOneChangedPixelTellsThemApart) {
    PixelDc picture(10, 10);
    // The 4 x 3 block at (0, 0) is copied to (5, 6): equal pixels must give equal fingerprints
    // wherever they sit, while a shift of one column must give a different one.
    fill_pattern(picture, 10, 10);
    for (int y = 0; y < 3; ++y)  // the top left 4 x 3 block again at (5, 6)
        for (int x = 0; x < 4; ++x) picture.at(5 + x, 6 + y) = picture.at(x, y);
    const DibPixels pixels = dib_pixels(picture.dc());
    ASSERT_TRUE(pixels);
    auto of = [&](const RECT& area) { return Fingerprint().add_pixels(pixels, area).add_value(1).value(); };
    EXPECT_EQ(of(RECT{0, 0, 4, 3}), of(RECT{5, 6, 9, 9}));
    EXPECT_NE(of(RECT{0, 0, 4, 3}), of(RECT{1, 0, 5, 3}));
    // Flipping the lowest bit of one pixel inside the copy must change its fingerprint.
    picture.at(7, 7) ^= 1;
    EXPECT_NE(of(RECT{0, 0, 4, 3}), of(RECT{5, 6, 9, 9}));
    // Order matters, and so do the boundaries between texts: "ab" then "c" must not match "a" then
    // "bc".
    EXPECT_NE(Fingerprint().add_value(1).add_value(2).value(), Fingerprint().add_value(2).add_value(1).value());
    EXPECT_NE(Fingerprint().add("ab").add("c").value(), Fingerprint().add("a").add("bc").value());
}

// Pictures of the cache are held as `const auto&`: whatever the cache hands out, held so, is what a
// painter holding it sees.
TEST(PictureCache, SizesOfZeroOrLessDrawNothing) {
    const auto png = solid_png(6, 4, 0xFF00C000);
    const SIZE sizes[] = {{0, 0}, {-2, -2}, {0, 5}, {5, 0}, {-1, 4}};
    // For each zero or negative size, the held picture has width 0, and drawing it must leave the
    // black canvas untouched.
    for (const SIZE size : sizes) {
        const auto& held = drawing::cached_picture(png, size.cx, size.cy);
        // held is read only through its conversion to drawing::Image.
        const drawing::Image& picture = held;
        EXPECT_EQ(picture.width(), 0) << size.cx << " x " << size.cy;
        drawing::Bitmap canvas = filled_bitmap(16, 16, 0xFF000000);
        drawing::Graphics(canvas).draw_image(picture, 0, 0);
        EXPECT_EQ(ink_pixels(canvas, 0xFF000000), 0) << size.cx << " x " << size.cy;
    }
    // A positive size scales the picture to it; with no size given, it keeps the decoded width of
    // 6.
    const auto& scaled = drawing::cached_picture(png, 3, 2);
    EXPECT_EQ(static_cast<const drawing::Image&>(scaled).width(), 3);
    const auto& as_decoded = drawing::cached_picture(png);
    EXPECT_EQ(static_cast<const drawing::Image&>(as_decoded).width(), 6);
}

TEST(PictureCache, APictureHeldStaysWholeHoweverManyOthersAreAskedForAndTheRestAreLetGo) {
    constexpr Argb red = 0xFFFF0000;
    // The 3 x 3 red picture is held by reference while 200 others are asked for; it must stay
    // whole and red, and the GDI+ object count may rise by at most 48.
    const auto& held = drawing::cached_picture(solid_png(3, 3, red));
    const auto live_before = live_objects::count(LiveKind::gdiplus_object);
    // Each i gives a different colour, so every call asks for a picture the cache has not seen.
    for (Argb i = 0; i < 200; ++i) (void)drawing::cached_picture(solid_png(5, 5, 0xFF000000 | i));
    const drawing::Image& picture = held;
    ASSERT_EQ(picture.width(), 3);
    drawing::Bitmap canvas = filled_bitmap(8, 8, 0xFF000000);
    drawing::Graphics(canvas).draw_image(picture, 0, 0);
    EXPECT_EQ(canvas.pixel(1, 1), red);
    // The cache does not grow with the pictures asked of it.
    EXPECT_LE(live_objects::count(LiveKind::gdiplus_object) - live_before, 48);
}

TEST(PictureCache, APicturePreparedAheadIsWhatItsPaintGetsWhileThisThreadAsksForOthers) {
    constexpr Argb blue = 0xFF0000FF;
    const auto png = solid_png(64, 64, blue);
    // Twenty pictures are prepared at 8 x 8, then the blue one at 16 x 16, and twenty others are
    // then asked for at 2 x 2; the blue 16 x 16 must still come back at that size.
    for (Argb i = 0; i < 20; ++i) drawing::prepare_picture(solid_png(32, 32, 0xFF000000 | (i << 8)), 8, 8);
    drawing::prepare_picture(png, 16, 16);
    drawing::prepare_picture(png, 0, 16);  // nothing to show: nothing prepared
    for (Argb i = 0; i < 20; ++i) (void)drawing::cached_picture(solid_png(4, 4, 0xFF000000 | i), 2, 2);
    const auto& prepared = drawing::cached_picture(png, 16, 16);
    const drawing::Image& picture = prepared;
    ASSERT_EQ(picture.width(), 16);
    drawing::Bitmap canvas = filled_bitmap(20, 20, 0xFF000000);
    drawing::Graphics(canvas).draw_image(picture, 0, 0);
    // (8, 8) lies inside a 16 x 16 picture and must be blue, and (17, 17) lies outside it and must
    // stay black, so the picture was not drawn at its decoded 64 x 64.
    EXPECT_EQ(canvas.pixel(8, 8), blue);
    EXPECT_EQ(canvas.pixel(17, 17), 0xFF000000u);
}

// Pixels kept and written back: a part of a larger picture, with up to 256 colours kept a byte each,
// with more kept whole; either way they come back exactly, into rows of another stride.
TEST(IndexedPixelsTest, PixelsComeBackExactlyWhateverTheirNumberOfColours) {
    // Counts up to 256 are expected to be kept a byte a pixel, and 257 or more as whole pixels.
    struct Case {
        int colours;
        bool indexed;
    } cases[] = {{1, true}, {7, true}, {256, true}, {257, false}, {5000, false}};
    constexpr int stride = 40, width = 30, height = 200;  // a 30 x 200 part of a 40-pixel-wide picture
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        // The source's columns 30 .. 39 keep 0xDEADBEEF, which must never reach the target.
        std::vector<uint32_t> source(static_cast<size_t>(stride) * height, 0xDEADBEEF);
        // Pixel i takes colour i % colours times an odd number; an odd multiplier keeps the low 24
        // bits distinct, so there are exactly `colours` distinct opaque values, and with 7 colours
        // pixel 9 matches pixel 2.
        for (int i = 0; i < width * height; ++i)
            source[static_cast<size_t>(i / width * stride + i % width)] =
                0xFF000000u | static_cast<uint32_t>(i % c.colours) * 2654435761u;
        IndexedPixels kept;
        kept.keep(source.data(), width, height, stride);
        ASSERT_FALSE(kept.empty());
        const size_t pixel_bytes = static_cast<size_t>(width) * height;
        // Worked sizes: 30 x 200 is 6000 pixels, so 7 colours take 6000 + 28 bytes, while 257
        // colours take 24000.
        EXPECT_EQ(kept.bytes(), c.indexed ? pixel_bytes + static_cast<size_t>(c.colours) * 4 : pixel_bytes * 4);
        constexpr int target_stride = 50;
        std::vector<uint32_t> target(static_cast<size_t>(target_stride) * height, 0x12345678);
        // Rows come back at stride 50, and columns 30 .. 49 must keep 0x12345678, so restore
        // writes only the part's width.
        kept.restore(target.data(), target_stride);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < target_stride; ++x) {
                const uint32_t expected = x < width ? source[static_cast<size_t>(y * stride + x)] : 0x12345678u;
                ASSERT_EQ(target[static_cast<size_t>(y * target_stride + x)], expected) << x << "," << y;
            }
    }
}

}  // namespace
