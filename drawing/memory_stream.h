#pragma once
// Byte sequences as COM streams for GDI+, and back.
#include <cstdint>
#include <span>
#include <vector>

#include <objidl.h>

#include "core/platform/com_ptr.h"

namespace drawing {

// A stream over a movable global block holding a copy of the bytes; the stream owns the block.
// Empty when the block or the stream cannot be made.
ComPtr<IStream> stream_from_bytes(std::span<const uint8_t> bytes);

// A new, empty stream that grows as it is written.
ComPtr<IStream> growing_stream();

// Everything written to the stream so far.
std::vector<uint8_t> bytes_of_stream(IStream* stream);

}  // namespace drawing
