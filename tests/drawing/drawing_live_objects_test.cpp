// Repeated painting leaves no drawing object behind.
#include <gtest/gtest.h>

#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/live_objects.h"
#include "drawing/painted_text.h"
#include "tests/drawing/pixels.h"

using namespace drawing;

namespace {

// A thousand passes, so one object left behind per call would raise the live count by at least a
// thousand.
constexpr int repeats = 1000;

TEST(DrawingLiveObjects, HaloTextsLeaveNothingBehind) {
    Bitmap canvas = filled_bitmap(160, 40, 0xFF808080);
    Graphics graphics(canvas);
    // The count is taken after the canvas and its Graphics exist, so only objects made inside the
    // loop and not released there can change it.
    const auto before = live_objects::total();
    for (int i = 0; i < repeats; ++i)
        draw_halo_text(graphics, "主持音效", gp::RectF(8, 8, 140, 24), RGB(0, 0, 0), RGB(255, 255, 255), 4);
    EXPECT_EQ(live_objects::total(), before);
    // This check stops a draw that does nothing from passing the count check: more than 20 pixels
    // must differ from the grey background.
    EXPECT_GT(ink_pixels(canvas, 0xFF808080), 20);
}

TEST(DrawingLiveObjects, DecodingAndDrawingPicturesLeavesNothingBehind) {
    Bitmap canvas = filled_bitmap(64, 32, 0);
    Graphics graphics(canvas);
    const auto before = live_objects::total();
    for (int i = 0; i < repeats; ++i) {
        // Each pass decodes the carried bytes again, and the Image is destroyed at the end of the
        // pass, so decoding and releasing are counted as well as drawing.
        const Image glyph = Image::from_bytes(carried_file(IDR_GLYPH_CLOSE));
        ASSERT_TRUE(graphics.draw_image(glyph, 4, 4));
    }
    EXPECT_EQ(live_objects::total(), before);
    // The glyph's pixel at offset (19, 9), moved by the draw origin (4, 4), must be opaque white,
    // which shows the picture really landed.
    EXPECT_EQ(canvas.pixel(4 + 19, 4 + 9), 0xFFFFFFFFu);
}

}  // namespace
