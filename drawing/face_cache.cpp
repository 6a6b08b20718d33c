#include "drawing/face_cache.h"

#include <algorithm>
#include <functional>

namespace drawing {

namespace {

constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ull;
constexpr WORD bits_per_pixel = 32;

std::uint64_t hash_bytes(const void* data, size_t size) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

bool inside(const DibPixels& pixels, const RECT& area) {
    return pixels && area.left >= 0 && area.top >= 0 && area.right <= pixels.width && area.bottom <= pixels.height &&
           area.left < area.right && area.top < area.bottom;
}

BITMAPINFO top_down_info(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits_per_pixel;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

DibPixels dib_pixels(HDC dc) {
    auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    DIBSECTION section{};
    if (!bitmap || GetObjectW(bitmap, sizeof section, &section) != sizeof section) return {};
    const BITMAP& b = section.dsBm;
    if (!b.bmBits || b.bmBitsPixel != bits_per_pixel) return {};
    GdiFlush();
    return {static_cast<const std::uint32_t*>(b.bmBits), b.bmWidth, b.bmHeight};
}

Fingerprint& Fingerprint::add_bytes(const void* data, size_t size) {
    value_ ^= hash_bytes(data, size) + golden + (value_ << 6) + (value_ >> 2);
    return *this;
}

Fingerprint& Fingerprint::add_pixels(const DibPixels& pixels, const RECT& area) {
    if (!inside(pixels, area)) return *this;
    // Row by row, so that the same pixels give the same fingerprint wherever they lie.
    const auto row_length = static_cast<size_t>(area.right - area.left);
    for (int y = area.top; y < area.bottom; ++y) add_bytes(pixels.row(y) + area.left, row_length * sizeof(std::uint32_t));
    return *this;
}

bool FaceCache::holds(std::uint64_t key) const {
    return std::any_of(faces_.begin(), faces_.end(), [key](const Face& f) { return f.key == key; });
}

bool FaceCache::draw(std::uint64_t key, HDC target, int x, int y) {
    auto it = std::find_if(faces_.begin(), faces_.end(), [key](const Face& f) { return f.key == key; });
    if (it == faces_.end() || !target) return false;
    it->last_use = ++uses_;
    const BITMAPINFO info = top_down_info(it->width, it->height);
    return SetDIBitsToDevice(target, x, y, static_cast<DWORD>(it->width), static_cast<DWORD>(it->height), 0, 0, 0,
                             static_cast<UINT>(it->height), it->pixels.data(), &info, DIB_RGB_COLORS) != 0;
}

void FaceCache::remember(std::uint64_t key, HDC source, const RECT& area) {
    const DibPixels pixels = dib_pixels(source);
    if (!inside(pixels, area) || capacity_ == 0) return;
    auto it = std::find_if(faces_.begin(), faces_.end(), [key](const Face& f) { return f.key == key; });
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
