#include "drawing/picture_cache.h"

#include <functional>
#include <string_view>
#include <vector>

namespace drawing {

namespace {

// More than the skins use at once (background, caption glyphs, check boxes, arrows, icons), so the
// cache never churns; past it, it starts afresh rather than growing.
constexpr size_t kept_pictures = 48;

struct CachedPicture {
    size_t size;
    size_t hash;
    Image image;
};

std::vector<CachedPicture>& cache() {
    static std::vector<CachedPicture> pictures;
    return pictures;
}

}  // namespace

const Image& cached_picture(std::span<const uint8_t> bytes) {
    const size_t hash =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::vector<CachedPicture>& pictures = cache();
    for (const CachedPicture& p : pictures)
        if (p.size == bytes.size() && p.hash == hash) return p.image;
    if (pictures.size() >= kept_pictures) pictures.clear();
    pictures.reserve(kept_pictures);  // references stay valid as entries are added
    pictures.push_back({bytes.size(), hash, Image::from_bytes(bytes)});
    return pictures.back().image;
}

}  // namespace drawing
