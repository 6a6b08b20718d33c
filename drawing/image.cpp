/*
 * Wraps GDI+ image calls: decoding bytes over a kept stream, reading the size, encoding back to
 * bytes, and stepping through animation frames. Decoding runs stream_from_bytes, a GDI+ loader,
 * then take. Saving runs encoder_for_format, growing_stream, the GDI+ save, then bytes_of_stream.
 * Each query records its status, so last_status tells why a zero or empty result came back.
 */
#include "drawing/image.h"

#include "drawing/image_encoder.h"
#include "drawing/memory_stream.h"

namespace drawing {
namespace {

// {6AEDBD6D-3FB5-418A-83A6-7F45229DC872}: frames that follow each other in time (animated GIF).
constexpr GUID frame_dimension_time = {0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};
constexpr PROPID frame_delay_property = 0x5100;

}  // namespace

void Image::decode_from(std::span<const uint8_t> bytes, bool as_bitmap) {
    // The stream is stored before decoding so the handle never outlives it; it is dropped again at
    // the end if decoding fails, leaving an empty image with no stream.
    source_ = stream_from_bytes(bytes);
    if (!source_) {
        take(gp::OutOfMemory, nullptr);
        return;
    }
    gp::Status status;
    gp::GpImage* native = nullptr;
    // A bitmap load gives a GpBitmap handle, whose pixels can be read and written; otherwise GDI+
    // picks the image kind.
    if (as_bitmap) {
        gp::GpBitmap* bitmap = nullptr;
        status = gpflat::GdipCreateBitmapFromStream(source_.get(), &bitmap);
        native = bitmap;
    } else {
        status = gpflat::GdipLoadImageFromStream(source_.get(), &native);
    }
    if (!take(status, native)) source_.reset();
}

Image Image::from_bytes(std::span<const uint8_t> bytes) {
    Image image;
    image.decode_from(bytes, false);
    return image;
}

int Image::width() const {
    UINT width = 0;
    record_status(gpflat::GdipGetImageWidth(handle(), &width));
    return static_cast<int>(width);
}

int Image::height() const {
    UINT height = 0;
    record_status(gpflat::GdipGetImageHeight(handle(), &height));
    return static_cast<int>(height);
}

std::vector<uint8_t> Image::save(const GUID& format) const {
    // An empty image is refused before any encoder lookup, with InvalidParameter as the status.
    if (!*this) {
        record_status(gp::InvalidParameter);
        return {};
    }
    const auto encoder = encoder_for_format(format);
    // encoder_for_format has already recorded the reason, such as UnknownImageFormat.
    if (!encoder) return {};
    ComPtr<IStream> target = growing_stream();
    if (!target) {
        record_status(gp::OutOfMemory);
        return {};
    }
    // No encoder parameters are passed; bytes_of_stream rewinds the stream before reading it back.
    if (!record_status(gpflat::GdipSaveImageToStream(handle(), target.get(), &*encoder, nullptr))) return {};
    return bytes_of_stream(target.get());
}

std::vector<uint8_t> Image::save_png() const { return save(png_format); }

unsigned Image::frame_count() const {
    UINT dimensions = 0;
    if (!record_status(gpflat::GdipImageGetFrameDimensionsCount(handle(), &dimensions)) || dimensions == 0) return 0;
    std::vector<GUID> list(dimensions);
    if (!record_status(gpflat::GdipImageGetFrameDimensionsList(handle(), list.data(), dimensions))) return 0;
    UINT count = 0;
    // Frames are counted along the first dimension listed, while select_frame steps along the time
    // dimension.
    record_status(gpflat::GdipImageGetFrameCount(handle(), &list[0], &count));
    return count;
}

std::vector<unsigned> Image::frame_delays() const {
    UINT size = 0;
    if (!record_status(gpflat::GdipGetPropertyItemSize(handle(), frame_delay_property, &size)) ||
        size < sizeof(gp::PropertyItem))
        return {};
    // The item header is followed by its value: one 32-bit delay per frame.
    std::vector<uint64_t> storage(size / sizeof(uint64_t) + 1);
    // The storage is uint64_t so the PropertyItem header is suitably aligned; size / 8 + 1 words
    // always covers size bytes (20 bytes gives 3 words, 24 bytes).
    auto* item = reinterpret_cast<gp::PropertyItem*>(storage.data());
    if (!record_status(gpflat::GdipGetPropertyItem(handle(), frame_delay_property, size, item))) return {};
    const auto* delays = static_cast<const uint32_t*>(item->value);
    // The value holds length bytes, four per delay, so a 40-byte value yields ten delays.
    return std::vector<unsigned>(delays, delays + item->length / sizeof(uint32_t));
}

bool Image::select_frame(unsigned index) {
    return record_status(gpflat::GdipImageSelectActiveFrame(handle(), &frame_dimension_time, index));
}

}  // namespace drawing
