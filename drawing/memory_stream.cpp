/*
 * Converts between byte spans and HGLOBAL-backed COM streams: one copies bytes in for GDI+ to
 * read, one grows as GDI+ writes, and one reads a whole stream back into a vector.
 */
#include "drawing/memory_stream.h"

#include <windows.h>

#include <cstring>

namespace drawing {

ComPtr<IStream> stream_from_bytes(std::span<const uint8_t> bytes) {
    ComPtr<IStream> stream;
    // At least one byte is allocated so empty input still gets a block; SetSize below brings the
    // stream back to zero length.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.empty() ? 1 : bytes.size());
    if (!block) return stream;
    if (void* target = GlobalLock(block)) {
        if (!bytes.empty()) std::memcpy(target, bytes.data(), bytes.size());
        GlobalUnlock(block);
        // The stream frees the block when its last reference goes; until then the block is its own.
        if (SUCCEEDED(CreateStreamOnHGlobal(block, TRUE, stream.put()))) {
            ULARGE_INTEGER size;
            size.QuadPart = bytes.size();
            stream->SetSize(size);
            return stream;
        }
    }
    // Reached only when locking or stream creation failed, while the block still belongs to this
    // function.
    GlobalFree(block);
    return stream;
}

ComPtr<IStream> growing_stream() {
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) stream.reset();
    return stream;
}

std::vector<uint8_t> bytes_of_stream(IStream* stream) {
    std::vector<uint8_t> bytes;
    STATSTG stat{};
    if (!stream || FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return bytes;
    bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER start{};
    ULONG read = 0;
    // The position sits at the end after writing, so reading starts with a seek to the beginning.
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)))
        return {};
    // Trimmed to what Read delivered.
    bytes.resize(read);
    return bytes;
}

}  // namespace drawing
