#include "drawing/picture_cache.h"

#include <functional>
#include <string_view>
#include <vector>

#include "drawing/bitmap.h"
#include "drawing/graphics.h"

namespace drawing {

namespace {

// More than the skins use at once (background, caption glyphs, check boxes, arrows, icons), so the
// cache never churns; past it, it starts afresh rather than growing.
constexpr size_t kept_pictures = 48;

struct CachedPicture {
    size_t size;
    size_t hash;
    int width, height;  // 0 x 0: as decoded
    Image image;
};

std::vector<CachedPicture>& cache() {
    static std::vector<CachedPicture> pictures;
    return pictures;
}

}  // namespace

const Image& cached_picture(std::span<const uint8_t> bytes, int width, int height) {
    if (width < 0 || height < 0) width = height = 0;
    const size_t hash =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::vector<CachedPicture>& pictures = cache();
    for (const CachedPicture& p : pictures)
        if (p.size == bytes.size() && p.hash == hash && p.width == width && p.height == height) return p.image;

    Image made;
    if (width == 0 && height == 0) {
        made = Image::from_bytes(bytes);
    } else if (width > 0 && height > 0) {
        Image source = Image::from_bytes(bytes);
        Bitmap scaled(width, height);
        if (source && scaled) {
            Graphics surface(scaled);
            surface.set_interpolation_mode(gp::InterpolationModeHighQualityBicubic);
            surface.set_pixel_offset_mode(gp::PixelOffsetModeHalf);
            surface.draw_image(source, gp::RectF(0, 0, static_cast<float>(width), static_cast<float>(height)));
        }
        made = std::move(scaled);
    }
    if (pictures.size() >= kept_pictures) pictures.clear();
    pictures.reserve(kept_pictures);  // references stay valid as entries are added
    pictures.push_back({bytes.size(), hash, width, height, std::move(made)});
    return pictures.back().image;
}

const Image& cached_picture(std::span<const uint8_t> bytes) { return cached_picture(bytes, 0, 0); }

}  // namespace drawing
