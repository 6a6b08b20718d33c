#include "drawing/picture_cache.h"

#include <vector>

#include "drawing/bitmap.h"
#include "drawing/fingerprint.h"
#include "drawing/graphics.h"

namespace drawing {

namespace {

// More than the skins use at once (background, caption glyphs, check boxes, arrows, icons), so the
// cache never churns; past it, the picture unused longest that nobody holds goes.
constexpr size_t kept_pictures = 48;
constexpr int as_decoded = 0;  // the width and height of an entry kept at the picture's own size

struct Entry {
    std::uint64_t key;  // the encoded picture's fingerprint
    int width, height;
    std::shared_ptr<const Image> image;
    uint64_t last_use;
};

std::vector<Entry>& cache() {
    static std::vector<Entry> pictures;
    return pictures;
}

uint64_t next_use = 0;

Image decoded(std::span<const uint8_t> bytes, int width, int height) {
    if (width == as_decoded && height == as_decoded) return Image::from_bytes(bytes);
    Image source = Image::from_bytes(bytes);
    Bitmap scaled(width, height);
    if (source && scaled) {
        Graphics surface(scaled);
        surface.set_interpolation_mode(gp::InterpolationModeHighQualityBicubic);
        surface.set_pixel_offset_mode(gp::PixelOffsetModeHalf);
        surface.draw_image(source, gp::RectF(0, 0, static_cast<float>(width), static_cast<float>(height)));
    }
    return scaled;
}

// Makes room for one more entry; entries that someone still holds are never let go.
void make_room(std::vector<Entry>& pictures) {
    if (pictures.size() < kept_pictures) return;
    auto unused_longest = pictures.end();
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        if (it->image.use_count() == 1 && (unused_longest == pictures.end() || it->last_use < unused_longest->last_use))
            unused_longest = it;
    if (unused_longest != pictures.end()) pictures.erase(unused_longest);
}

CachedPicture picture_at(std::span<const uint8_t> bytes, int width, int height) {
    const std::uint64_t key = Fingerprint().add(bytes).value();
    std::vector<Entry>& pictures = cache();
    for (Entry& p : pictures)
        if (p.key == key && p.width == width && p.height == height) {
            p.last_use = ++next_use;
            return CachedPicture(p.image);
        }
    make_room(pictures);
    pictures.push_back({key, width, height, std::make_shared<const Image>(decoded(bytes, width, height)),
                        ++next_use});
    return CachedPicture(pictures.back().image);
}

}  // namespace

CachedPicture cached_picture(std::span<const uint8_t> bytes, int width, int height) {
    // One empty picture for every such size, held here like the cached ones.
    static const auto nothing = std::make_shared<const Image>();
    if (width <= 0 || height <= 0) return CachedPicture(nothing);
    return picture_at(bytes, width, height);
}

CachedPicture cached_picture(std::span<const uint8_t> bytes) { return picture_at(bytes, as_decoded, as_decoded); }

}  // namespace drawing
