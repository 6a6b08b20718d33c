/*
 * Copies rectangles out of 32-bit DIB sections into plain pixel vectors keyed by a 64-bit value,
 * and blits them back with SetDIBitsToDevice. One counter stamps a face on each draw and remember.
 * When the cache is full, a new key overwrites the face with the lowest stamp. The source DIB must
 * be top-down, as the header rebuilt for drawing assumes.
 */
#include "drawing/face_cache.h"

#include <algorithm>

namespace drawing {

namespace {

constexpr WORD bits_per_pixel = 32;

BITMAPINFO top_down_info(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // The negative height describes the stored rows as top-down, the order remember copies them
    // in.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits_per_pixel;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

bool FaceCache::holds(std::uint64_t key) const {
    return std::any_of(faces_.begin(), faces_.end(), [key](const Face& f) { return f.key == key; });
}

bool FaceCache::draw(std::uint64_t key, HDC target, int x, int y) {
    auto it = std::find_if(faces_.begin(), faces_.end(), [key](const Face& f) { return f.key == key; });
    if (it == faces_.end() || !target) return false;
    // Drawing counts as a use, so a picture that is repainted often is not the next one replaced.
    it->last_use = ++uses_;
    const BITMAPINFO info = top_down_info(it->width, it->height);
    return SetDIBitsToDevice(target, x, y, static_cast<DWORD>(it->width), static_cast<DWORD>(it->height), 0, 0, 0,
                             static_cast<UINT>(it->height), it->pixels.data(), &info, DIB_RGB_COLORS) != 0;
}

void FaceCache::remember(std::uint64_t key, HDC source, const RECT& area) {
    const DibPixels pixels = dib_pixels(source);
    if (!pixels.contains(area) || capacity_ == 0) return;
    auto it = std::find_if(faces_.begin(), faces_.end(), [key](const Face& f) { return f.key == key; });
    // With capacity 4 and stamps 3, 7, 5 and 9, a new key overwrites the face stamped 3. A known
    // key is refreshed in place.
    if (it == faces_.end()) {
        if (faces_.size() < capacity_)
            it = faces_.emplace(faces_.end());
        else
            it = std::min_element(faces_.begin(), faces_.end(),
                                  [](const Face& a, const Face& b) { return a.last_use < b.last_use; });
    }
    it->key = key;
    it->width = area.right - area.left;
    it->height = area.bottom - area.top;
    it->last_use = ++uses_;
    it->pixels.resize(static_cast<size_t>(it->width) * static_cast<size_t>(it->height));
    for (int row = 0; row < it->height; ++row)
        std::copy_n(pixels.row(area.top + row) + area.left, it->width,
                    it->pixels.begin() + static_cast<std::ptrdiff_t>(row) * it->width);
}

}  // namespace drawing
