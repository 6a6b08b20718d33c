// How long the skins' most expensive drawing steps take: a caption with a halo, and the background
// picture decoded and drawn over a whole window. Prints its figures; asserts nothing.
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/common/bench_report.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "drawing/bitmap.h"
#include "drawing/graphics.h"
#include "drawing/painted_text.h"

using namespace drawing;

namespace {

constexpr int window_width = 625, window_height = 685;

}  // namespace

int main() {
    Bitmap window(window_width, window_height);
    Graphics surface(window);
    const auto background = carried_file(IDR_BACKGROUND_JPEG);

    report("draw_halo_text, caption 澜汐音效软件 (190 x 24)", 300, [&] {
        draw_halo_text(surface, "澜汐音效软件", gp::RectF(29, 8, 190, 24), RGB(0, 0, 0), RGB(255, 255, 255), 4);
    });
    report("draw_halo_text, page name 主持音效 (80 x 20)", 300, [&] {
        draw_halo_text(surface, "主持音效", gp::RectF(10, 40, 80, 20), RGB(0, 0, 0), RGB(255, 255, 255), 4);
    });

    const Image decoded = Image::from_bytes(background);
    report("draw background.jpg 625 x 685 (decoded once)", 100,
           [&] { surface.draw_image(decoded, gp::RectF(0, 0, window_width, window_height)); });
    report("decode + draw background.jpg 625 x 685", 100, [&] {
        const Image picture = Image::from_bytes(background);
        surface.draw_image(picture, gp::RectF(0, 0, window_width, window_height));
    });
    report("decode background.jpg as bitmap + draw", 100, [&] {
        const Bitmap picture = Bitmap::from_bytes(background);
        surface.draw_image(picture, 0, 0);
    });
    // The same picture once copied into the surface's own pixel format, as a cache would hold it.
    Bitmap premultiplied(window_width, window_height);
    Graphics(premultiplied).draw_image(decoded, 0, 0);
    report("draw a premultiplied copy 625 x 685", 100, [&] { surface.draw_image(premultiplied, 0, 0); });
    return 0;
}
