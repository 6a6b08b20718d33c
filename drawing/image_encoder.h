#pragma once
// Finding the installed GDI+ encoder for an image format.
#include <optional>

#include "drawing/gdiplus_api.h"

namespace drawing {

// The image format GUIDs the program saves in.
inline constexpr GUID png_format = {0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// The class id of the encoder whose format is `format`; none when no encoder writes it.
std::optional<CLSID> encoder_for_format(const GUID& format);

}  // namespace drawing
