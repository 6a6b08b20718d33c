#pragma once
// A picture decoded by GDI+. One decoded from bytes keeps the stream it was read from for as long
// as it lives (GDI+ may read from it again), and its frames when it is animated.
#include <cstdint>
#include <span>
#include <vector>

#include "core/platform/com_ptr.h"
#include "drawing/gdiplus_object.h"

namespace drawing {

// Holds the source stream; a base listed before the handle, so the stream is released after it.
class ImageSource {
protected:
    ComPtr<IStream> source_;
};

class Image : private ImageSource, public GdiplusObject<gp::GpImage, gpflat::GdipDisposeImage> {
public:
    Image() = default;
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;

    // Decodes PNG, JPEG, GIF, BMP ... bytes; an empty image when they cannot be decoded.
    static Image from_bytes(std::span<const uint8_t> bytes);

    // Size in pixels; 0 for an empty image.
    int width() const;
    int height() const;

    // The image encoded in `format` (see image_encoder.h); empty bytes on failure.
    std::vector<uint8_t> save(const GUID& format) const;
    std::vector<uint8_t> save_png() const;

    // Frames of an animated picture over time (1 for a still one, 0 for an empty image), the delay
    // of each frame in hundredths of a second, and choosing the frame that draws.
    unsigned frame_count() const;
    std::vector<unsigned> frame_delays() const;
    bool select_frame(unsigned index);

protected:
    // Decodes into this object, as a bitmap (whose pixels can be read and written) or an image.
    void decode_from(std::span<const uint8_t> bytes, bool as_bitmap);
};

}  // namespace drawing
