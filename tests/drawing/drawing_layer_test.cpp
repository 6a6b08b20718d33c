// The drawing layer drawing into real bitmaps: shapes, gradients, text in the skin's font families
// and in families without its glyphs, the carried pictures decoded and probed, PNG round trips,
// failures and tooltips.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/installed_fonts.h"
#include "core/platform/live_objects.h"
#include "core/text/utf16.h"
#include "drawing/linear_gradient_brush.h"
#include "drawing/path_gradient_brush.h"
#include "drawing/solid_brush.h"
#include "drawing/tooltip_window.h"
#include "tests/drawing/pixels.h"

using namespace drawing;

namespace {

// ARGB values with alpha in the top byte, all five fully opaque.
constexpr Argb white = 0xFFFFFFFF, black = 0xFF000000, red = 0xFFFF0000, blue = 0xFF0000FF, green = 0xFF00FF00;

TEST(DrawingLayer, FilledShapesLandWhereTheyWereDrawn) {
    Bitmap bitmap = filled_bitmap(100, 100, white);
    {
        // The Graphics is scoped to end before the bitmap's pixels are read back.
        Graphics graphics(bitmap);
        // RectF takes x, y, width and height; the red square spans 10 to 40, so (25,25) is inside
        // it and (5,5) outside.
        ASSERT_TRUE(graphics.fill_rectangle(SolidBrush(red), gp::RectF(10, 10, 30, 30)));
        // Bounds 50 to 90 give centre (70,70) and radius 20; (52,52) lies inside the bounds but
        // about 25 from the centre, outside the ellipse.
        ASSERT_TRUE(graphics.fill_ellipse(SolidBrush(blue), gp::RectF(50, 50, 40, 40)));
        // Corners (10,60), (40,60) and (10,90); the diagonal is x + y = 100, so (15,65) is inside
        // and (35,85), summing to 120, is beyond it.
        Path triangle;
        triangle.add_line(10, 60, 40, 60);
        triangle.add_line(40, 60, 10, 90);
        triangle.close_figure();
        ASSERT_TRUE(graphics.fill_path(SolidBrush(green), triangle));
        // A one-pixel line along y = 20; the check at (70,20) only asks for red below 128, not
        // exact black.
        ASSERT_TRUE(graphics.draw_line(Pen(black, 1), 50, 20, 90, 20));
    }
    EXPECT_EQ(bitmap.pixel(25, 25), red);
    EXPECT_EQ(bitmap.pixel(5, 5), white);
    EXPECT_EQ(bitmap.pixel(70, 70), blue);
    EXPECT_EQ(bitmap.pixel(52, 52), white) << "outside the ellipse, inside its bounds";
    EXPECT_EQ(bitmap.pixel(15, 65), green);
    EXPECT_EQ(bitmap.pixel(35, 85), white) << "beyond the triangle's diagonal";
    EXPECT_LT(red_of(bitmap.pixel(70, 20)), 128) << "the line";
}

TEST(DrawingLayer, LinearGradientBlendsAlongItsLine) {
    Bitmap bitmap = filled_bitmap(100, 10, white);
    // Black at x = 0 to white at x = 100, so red at x is about x × 255 / 100: 26 at 10 and 230 at
    // 90, each allowed 12 levels of slack.
    const LinearGradientBrush brush({0, 0}, {100, 0}, black, white);
    EXPECT_EQ(brush.colours(), std::make_pair(black, white));
    ASSERT_TRUE(Graphics(bitmap).fill_rectangle(brush, gp::RectF(0, 0, 100, 10)));
    // A tenth and nine tenths of the way along: a tenth and nine tenths of white.
    EXPECT_NEAR(red_of(bitmap.pixel(10, 5)), 26, 12);
    EXPECT_NEAR(red_of(bitmap.pixel(90, 5)), 230, 12);
    // Red must rise between 40 and 60, so the blend runs in the line's direction.
    EXPECT_LT(red_of(bitmap.pixel(40, 5)), red_of(bitmap.pixel(60, 5)));
}

TEST(DrawingLayer, PathGradientHasItsCentreColourAtTheCentre) {
    Bitmap bitmap = filled_bitmap(100, 100, white);
    Path outline;
    outline.add_ellipse(0, 0, 100, 100);
    // The brush's path and the filled path are the same circle, which fills the 100×100 bitmap.
    PathGradientBrush brush(outline);
    ASSERT_TRUE(brush.set_centre_colour(red));
    const Argb surround[] = {blue};
    ASSERT_TRUE(brush.set_surround_colours(surround));
    ASSERT_TRUE(brush.set_centre_point({50, 50}));
    ASSERT_TRUE(Graphics(bitmap).fill_path(brush, outline));
    EXPECT_TRUE(near_colour(bitmap.pixel(50, 50), red, 20)) << std::hex << bitmap.pixel(50, 50);
    // (50,3) is three pixels inside the circle's top edge, where the surround colour must outweigh
    // the centre's.
    const Argb rim = bitmap.pixel(50, 3);
    EXPECT_GT(blue_of(rim), red_of(rim)) << std::hex << rim;
}

struct FamilyCase {
    const char* name;
    bool installed;  // in the test prefix, where the skin's names are mapped to the CJK font
};

class FontFamilies : public testing::TestWithParam<FamilyCase> {};

TEST_P(FontFamilies, TextInkShows) {
    const FontFamily family(GetParam().name);
    ASSERT_TRUE(family) << GetParam().name;
    // fell_back must be true exactly for the case marked not installed.
    EXPECT_EQ(family.fell_back(), !GetParam().installed) << GetParam().name << " came out as " << family.name();
    Bitmap bitmap = filled_bitmap(120, 40, white);
    {
        Graphics graphics(bitmap);
        // CJK and Latin in one string, so both kinds of glyph must render; more than 40 non-white
        // pixels counts as visible ink.
        ASSERT_TRUE(graphics.draw_string("音效 Ink", Font(family, 20, gp::FontStyleRegular, gp::UnitPixel),
                                         gp::RectF(2, 2, 116, 36), StringFormat(), SolidBrush(black)));
    }
    EXPECT_GT(ink_pixels(bitmap, white), 40) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(SkinFamiliesAndAMissingOne, FontFamilies,
                         testing::Values(FamilyCase{"宋体", true}, FamilyCase{"黑体", true}, FamilyCase{"Tahoma", true},
                                         FamilyCase{"No Such Family 7Q", false}));

TEST(DrawingLayer, MissingFamilyFallsBackToTheCallersFace) {
    // The second name is the face to use when the first is missing; a fallback must still report
    // success through last_status.
    const FontFamily family("No Such Family 7Q", "WenQuanYi Micro Hei");
    ASSERT_TRUE(family);
    EXPECT_TRUE(family.fell_back());
    EXPECT_FALSE(family.name().empty());
    EXPECT_EQ(last_status(), gp::Ok);
}

// An installed family with Latin glyphs only (fonts-wine's "Tahoma", fonts-liberation's families), in
// which Chinese text would be a row of empty boxes; empty when there is none.
std::string latin_only_family() {
    InstalledFonts installed;
    for (const std::string& name : installed.families()) {
        const font_choice::Coverage* coverage = installed.coverage(name);
        // The first family covering 'A' but not '音' is taken; families with no coverage entry are
        // skipped.
        if (coverage && coverage->covers(U'A') && !coverage->covers(U'音')) return name;
    }
    return {};
}

// Whether a family of this name has glyphs for every character of the text.
bool draws_all_of(const std::string& family, std::u32string_view characters) {
    InstalledFonts installed;
    const font_choice::Coverage* coverage = installed.coverage(family);
    // missing() counts the characters the family lacks; a family with no coverage entry counts as
    // not drawing them.
    return coverage && coverage->missing(characters) == 0;
}

Bitmap character_in(std::string_view character, std::string_view face) {
    // One character at 20 pixels on a white 40×40 bitmap, so two characters' renderings can be
    // compared pixel by pixel.
    Bitmap bitmap = filled_bitmap(40, 40, white);
    Graphics(bitmap).draw_string(character, Font(character, TextFont{face, 20}, gp::UnitPixel),
                                 gp::RectF(2, 2, 36, 36), StringFormat(), SolidBrush(black));
    return bitmap;
}

// Counts pixels differing beyond near_colour's tolerance of 60; b is read at a's coordinates, so
// it must be at least a's size.
int differing_pixels(const Bitmap& a, const Bitmap& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += !near_colour(a.pixel(x, y), b.pixel(x, y), 60);
    return differing;
}

TEST(ReadableText, ChineseAskedForInALatinOnlyFamilyShowsItsCharactersNotBoxes) {
    const std::string latin = latin_only_family();
    if (latin.empty()) GTEST_SKIP() << "no Latin-only family installed (tools/setup.sh installs fonts-liberation)";
    const Bitmap yin = character_in("音", latin), xiao = character_in("效", latin);
    EXPECT_GT(ink_pixels(yin, white), 40) << latin;
    // A font without the glyphs draws one empty box for every character.
    EXPECT_GT(differing_pixels(yin, xiao), 40) << latin;
    // Given the text, for_text must choose a family other than the Latin-only one asked for.
    const FontFamily family = FontFamily::for_text(latin, "音效");
    EXPECT_TRUE(family.fell_back());
    EXPECT_TRUE(draws_all_of(readable_family(latin, "音效"), U"音效")) << family.name();
}

TEST(ReadableText, LatinTextKeepsItsLatinOnlyFamily) {
    const std::string latin = latin_only_family();
    if (latin.empty()) GTEST_SKIP() << "no Latin-only family installed (tools/setup.sh installs fonts-liberation)";
    // Text the family already covers keeps the family asked for.
    EXPECT_EQ(readable_family(latin, "Out: default"), latin);
    EXPECT_FALSE(FontFamily::for_text(latin, "Out: default").fell_back());
}

TEST(ReadableText, AMissingFamilyFallsBackToOneWithTheGlyphs) {
    EXPECT_TRUE(draws_all_of(readable_family("No Such Family 7Q", "澜汐音效软件"), U"澜汐音效软件"));
    // Whether the text is Chinese or Latin, the family chosen must cover all of it; the space is
    // left out of the checked characters.
    EXPECT_TRUE(draws_all_of(readable_family("No Such Family 7Q", "Out: default"), U"Out:default"));
}

struct PictureProbe {
    // A carried picture's resource id, its expected size, one pixel to probe and the colour there
    // within `tolerance` levels.
    int resource;
    int width, height;
    int x, y;
    Argb expected;  // as the picture holds it; JPEG decoders differ by a few levels
    int tolerance;
};

class CarriedPictures : public testing::TestWithParam<PictureProbe> {};

TEST_P(CarriedPictures, DecodeToTheirSizeAndColours) {
    const PictureProbe& probe = GetParam();
    const Bitmap picture = Bitmap::from_bytes(carried_file(probe.resource));
    ASSERT_TRUE(picture) << "status " << last_status();
    EXPECT_EQ(picture.width(), probe.width);
    EXPECT_EQ(picture.height(), probe.height);
    const Argb actual = picture.pixel(probe.x, probe.y);
    EXPECT_TRUE(near_colour(actual, probe.expected, probe.tolerance))
        << std::hex << actual << " at " << std::dec << probe.x << "," << probe.y;

    // Drawn through a surface, it lands at its size.
    Bitmap canvas = filled_bitmap(probe.width + 10, probe.height + 10, 0);
    ASSERT_TRUE(Graphics(canvas).draw_image(picture, 5, 5));
    // Drawn at (5,5), the probe is read at (x + 5, y + 5), with two more levels of slack for the
    // draw.
    EXPECT_TRUE(near_colour(canvas.pixel(probe.x + 5, probe.y + 5), probe.expected, probe.tolerance + 2));
}

INSTANTIATE_TEST_SUITE_P(
    JpegPngGif, CarriedPictures,
    testing::Values(PictureProbe{IDR_BACKGROUND_JPEG, 625, 685, 10, 10, 0xFF173E5B, 8},
                    PictureProbe{IDR_BACKGROUND_JPEG, 625, 685, 600, 650, 0xFF80AFC9, 8},
                    PictureProbe{IDR_GLYPH_CLOSE, 38, 18, 19, 9, 0xFFFFFFFF, 0},
                    PictureProbe{IDR_GLYPH_CLOSE, 38, 18, 2, 2, 0x00000000, 0},
                    PictureProbe{IDR_NAV_ICON_1, 512, 512, 256, 256, 0xFFFFFFFF, 0},
                    PictureProbe{IDR_BANNER_A, 320, 180, 10, 10, 0xFF291A5C, 0}));

struct BannerFrames {
    int resource;
    unsigned frames;
    unsigned delay;  // hundredths of a second, the same for every frame
};

class CarriedBanners : public testing::TestWithParam<BannerFrames> {};

TEST_P(CarriedBanners, HaveTheirFramesAndDelays) {
    Image banner = Image::from_bytes(carried_file(GetParam().resource));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner.frame_count(), GetParam().frames);
    EXPECT_EQ(banner.frame_delays(), std::vector<unsigned>(GetParam().frames, GetParam().delay));
    // Frame index frames − 1 is the last one and is selectable; frames + 5 is past the end and
    // refused.
    EXPECT_TRUE(banner.select_frame(GetParam().frames - 1));
    EXPECT_FALSE(banner.select_frame(GetParam().frames + 5));
}

INSTANTIATE_TEST_SUITE_P(FourBanners, CarriedBanners,
                         testing::Values(BannerFrames{IDR_BANNER_A, 50, 12}, BannerFrames{IDR_BANNER_B, 25, 6},
                                         BannerFrames{IDR_BANNER_C, 12, 6}, BannerFrames{IDR_BANNER_D, 23, 8}));

TEST(DrawingLayer, StillPictureHasOneFrameAndNoDelays) {
    const Image glyph = Image::from_bytes(carried_file(IDR_GLYPH_CLOSE));
    EXPECT_EQ(glyph.frame_count(), 1u);
    // A still picture has one frame and an empty delay list, not a list of one zero.
    EXPECT_TRUE(glyph.frame_delays().empty());
}

TEST(DrawingLayer, SavedPngDecodesToTheSamePixels) {
    // Starts fully transparent, so the round trip must keep alpha as well as colour.
    Bitmap original = filled_bitmap(16, 8, 0);
    const Argb pattern[] = {red, green, blue, white, black, 0xFF123456, 0xFFFEDCBA};
    // Pixels at x = 0, 2, …, 12 with y = i mod 8, that is rows 0 to 6.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(original.set_pixel(i * 2, i % 8, pattern[i]));
    const std::vector<uint8_t> png = original.save_png();
    ASSERT_GT(png.size(), 8u);
    // The second and third bytes of a PNG's signature are 'P' and 'N'.
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
    const Bitmap decoded = Bitmap::from_bytes(png);
    ASSERT_EQ(decoded.width(), 16);
    ASSERT_EQ(decoded.height(), 8);
    // Every pixel is compared, the transparent ones included, not just the seven that were set.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(decoded.pixel(x, y), original.pixel(x, y)) << x << "," << y;
}

TEST(DrawingLayer, LastStatusTellsOfTheLastCall) {
    const Bitmap bitmap = filled_bitmap(4, 4, red);
    // Reading outside a 4×4 bitmap gives 0 and leaves a failure status; the next good read sets Ok
    // again, so last_status only reflects the latest call.
    EXPECT_EQ(bitmap.pixel(9, 9), 0u);
    EXPECT_NE(last_status(), gp::Ok);
    EXPECT_EQ(bitmap.pixel(1, 1), red);
    EXPECT_EQ(last_status(), gp::Ok);
    const SolidBrush brush(red);
    Bitmap empty;
    // A Graphics on an empty bitmap is itself false, and drawing with it fails with
    // InvalidParameter.
    Graphics on_nothing(empty);
    EXPECT_FALSE(on_nothing);
    EXPECT_FALSE(on_nothing.fill_rectangle(brush, gp::RectF(0, 0, 1, 1)));
    EXPECT_EQ(last_status(), gp::InvalidParameter);
}

TEST(DrawingLayer, UndecodableBytesGiveAnEmptyImage) {
    // The first four bytes are those of a PNG signature and the rest is noise; the empty vector is
    // the second case.
    const std::vector<uint8_t> noise = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
    for (const std::vector<uint8_t>& bytes : {noise, std::vector<uint8_t>{}}) {
        const Image image = Image::from_bytes(bytes);
        EXPECT_FALSE(image);
        EXPECT_NE(last_status(), gp::Ok);
        EXPECT_EQ(image.width(), 0);
        EXPECT_TRUE(image.save_png().empty());
        const Bitmap bitmap = Bitmap::from_bytes(bytes);
        EXPECT_FALSE(bitmap);
        Bitmap canvas = filled_bitmap(8, 8, white);
        EXPECT_FALSE(Graphics(canvas).draw_image(bitmap, 0, 0));
        // The failed draw must leave the canvas all white.
        EXPECT_EQ(ink_pixels(canvas, white, 0), 0);
    }
}

TEST(DrawingLayer, ZeroOrNegativeBitmapSizesMakeNoBitmap) {
    for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 4}, std::pair{4, -3}}) {
        // The gdiplus_object count before and after shows that a refused size allocates nothing.
        const auto before = live_objects::count(LiveKind::gdiplus_object);
        const Bitmap bitmap(w, h);
        EXPECT_FALSE(bitmap);
        EXPECT_EQ(live_objects::count(LiveKind::gdiplus_object), before);
    }
}

TEST(DrawingLayer, BitmapTurnsIntoAGdiBitmapAndBack) {
    const Bitmap original = filled_bitmap(6, 3, blue);
    UniqueBitmap gdi = original.to_hbitmap(0);
    ASSERT_TRUE(gdi);
    const Bitmap copy = Bitmap::from_hbitmap(gdi.get());
    ASSERT_EQ(copy.width(), 6);
    // Only the RGB part is compared; the alpha byte is masked off.
    EXPECT_EQ(copy.pixel(2, 1) & 0xFFFFFF, blue & 0xFFFFFF);
}

class ToolTips : public testing::Test {
protected:
    void SetUp() override {
        // A STATIC popup window serves as owner; TearDown destroys it only if it still exists,
        // because one test destroys it itself.
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner_);
    }
    void TearDown() override {
        if (IsWindow(owner_)) DestroyWindow(owner_);
    }
    HWND owner_ = nullptr;
};

TEST_F(ToolTips, AreOwnedByTheirWindowAndGoWithTheirObject) {
    const auto before = live_objects::count(LiveKind::tooltip);
    HWND tip = nullptr;
    {
        ToolTipWindow tooltip(owner_, false);
        tip = tooltip.window();
        ASSERT_TRUE(tip);
        EXPECT_EQ(GetWindow(tip, GW_OWNER), owner_);
        EXPECT_EQ(live_objects::count(LiveKind::tooltip), before + 1);
        // Tool id 7 is the key that set_text, move_tool and delete_tool use afterwards.
        EXPECT_TRUE(tooltip.add_tool(RECT{0, 0, 50, 20}, "播放", 7));
        tooltip.set_text(7, "停止");
        tooltip.move_tool(7, RECT{10, 10, 60, 30});
        // After set_text and move_tool there is still a single tool, so neither added one.
        EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
        tooltip.delete_tool(7);
        EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    }
    // Leaving the scope destroys the tooltip window and brings the tooltip count back.
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(live_objects::count(LiveKind::tooltip), before);
}

TEST_F(ToolTips, ShowTheirTextsInAFamilyWithTheirGlyphs) {
    ToolTipWindow tooltip(owner_, false);
    ASSERT_TRUE(tooltip.add_tool(RECT{0, 0, 50, 20}, "主持专用", 7));
    tooltip.set_text(7, "M C 喊 麦");
    LOGFONTW font{};
    // WM_GETFONT gives the tooltip's font handle; its face name must cover every character of the
    // text that replaced the first.
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tooltip.window(), WM_GETFONT, 0, 0)), sizeof font, &font));
    EXPECT_TRUE(draws_all_of(to_utf8(font.lfFaceName), U"主持专用MC喊麦")) << to_utf8(font.lfFaceName);
}

TEST_F(ToolTips, OutlivingTheirOwnerIsHarmless) {
    const auto before = live_objects::count(LiveKind::tooltip);
    {
        ToolTipWindow tooltip(owner_, true);
        HWND tip = tooltip.window();
        // The owner is destroyed while the ToolTipWindow still exists, so its destructor later
        // runs on a window already gone, and the count must still come back.
        DestroyWindow(owner_);
        EXPECT_FALSE(IsWindow(tip)) << "an owned window goes with its owner";
    }
    EXPECT_EQ(live_objects::count(LiveKind::tooltip), before);
}

}  // namespace
