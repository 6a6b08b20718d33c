/*
 * Reads the pixels of a DC's selected 32-bit DIB section and folds bytes into a 64-bit value with
 * std::hash and a hash-combine step. The result therefore depends on the order in which values are
 * added.
 */
#include "drawing/fingerprint.h"

#include <functional>

namespace drawing {

namespace {

constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ull;
constexpr WORD bits_per_pixel = 32;

std::uint64_t hash_bytes(const void* data, size_t size) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

}  // namespace

DibPixels dib_pixels(HDC dc) {
    auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    DIBSECTION section{};
    if (!bitmap || GetObjectW(bitmap, sizeof section, &section) != sizeof section) return {};
    const BITMAP& b = section.dsBm;
    if (!b.bmBits || b.bmBitsPixel != bits_per_pixel) return {};
    // GdiFlush makes any GDI drawing still batched for this DC reach the bits before they are
    // read.
    GdiFlush();
    return {static_cast<const std::uint32_t*>(b.bmBits), b.bmWidth, b.bmHeight};
}

Fingerprint& Fingerprint::add_bytes(const void* data, size_t size) {
    // The shifts mix the running value into each new hash, so adding A then B gives a different
    // value from adding B then A.
    value_ ^= hash_bytes(data, size) + golden + (value_ << 6) + (value_ >> 2);
    return *this;
}

Fingerprint& Fingerprint::add_pixels(const DibPixels& pixels, const RECT& area) {
    if (!pixels.contains(area)) return *this;
    // Row by row, so that the same pixels give the same fingerprint wherever they lie.
    const auto row_length = static_cast<size_t>(area.right - area.left);
    for (int y = area.top; y < area.bottom; ++y) add_bytes(pixels.row(y) + area.left, row_length * sizeof(std::uint32_t));
    return *this;
}

}  // namespace drawing
