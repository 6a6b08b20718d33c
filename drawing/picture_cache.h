#pragma once
// Pictures decoded once and kept: the skins draw the same few glyphs and backgrounds on every
// repaint and hover step, and decoding them each time was most of that time. Safe from any thread.
#include <cstdint>
#include <memory>
#include <span>

#include "drawing/image.h"

namespace drawing {

// A picture from the cache. The cache lets go of pictures that nobody holds; one held here stays
// whole however many others are asked for meanwhile.
class CachedPicture {
public:
    explicit CachedPicture(std::shared_ptr<const Image> image) : image_(std::move(image)) {}

    // The picture; an empty image when the bytes hold none.
    const Image& get() const { return *image_; }
    operator const Image&() const { return get(); }
    const Image* operator->() const { return &get(); }
    explicit operator bool() const { return static_cast<bool>(get()); }

private:
    std::shared_ptr<const Image> image_;
};

// The picture those bytes hold, decoded on first use (an empty image for bytes that do not decode).
// Pictures are told apart by their contents.
CachedPicture cached_picture(std::span<const uint8_t> bytes);

// The same picture scaled once to `width` x `height` pixels (high-quality), to be drawn at that size
// unscaled: shrinking a large icon on every paint was most of a paint's time. Empty, so that nothing
// is drawn, for a width or height that is not positive.
CachedPicture cached_picture(std::span<const uint8_t> bytes, int width, int height);

// Decodes and scales that picture on a thread of its own, so that its first paint finds it in the
// cache (or waits for the decode under way instead of decoding it again). Returns at once.
void prepare_picture(std::span<const uint8_t> bytes, int width, int height);
// The same at the picture's own size.
void prepare_picture(std::span<const uint8_t> bytes);

}  // namespace drawing
