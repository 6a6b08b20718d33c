#include "drawing/image_encoder.h"

#include <vector>

namespace drawing {

std::optional<CLSID> encoder_for_format(const GUID& format) {
    UINT count = 0, size = 0;
    if (!record_status(gpflat::GdipGetImageEncodersSize(&count, &size)) || count == 0) return std::nullopt;
    // The codec table and the strings it points at come in one block of `size` bytes.
    std::vector<gp::ImageCodecInfo> codecs(size / sizeof(gp::ImageCodecInfo) + 1);
    if (!record_status(gpflat::GdipGetImageEncoders(count, size, codecs.data()))) return std::nullopt;
    for (UINT i = 0; i < count; ++i)
        if (IsEqualGUID(codecs[i].FormatID, format)) return codecs[i].Clsid;
    record_status(gp::UnknownImageFormat);
    return std::nullopt;
}

}  // namespace drawing
