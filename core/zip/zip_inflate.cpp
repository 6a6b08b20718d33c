/*
 * Streams one entry's data out of the archive and checks it. CompressedInput reads the compressed
 * bytes in 64 KiB pieces. The bytes are either copied as they are (stored) or passed through
 * zlib's raw inflate (deflate). Every output piece goes through CheckedOutput, which keeps a
 * running CRC-32 and byte count and forwards the piece to the sink. inflate_entry checks the data
 * range, picks the method and returns the first failure from either side.
 */
#include "core/zip/zip_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

constexpr size_t piece_size = 64 * 1024;

class Inflater {
public:
    // A negative window size makes zlib expect raw deflate data, as ZIP stores it. ready_ records
    // whether setup worked, so the destructor releases only a stream that was initialised.
    Inflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }  // raw deflate, no zlib header
    ~Inflater() {
        if (ready_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

class CheckedOutput {
public:
    CheckedOutput(const ZipEntry& entry, const ZipSink& sink) : entry_(entry), sink_(sink) {}

    ZipStatus put(const uint8_t* bytes, size_t size) {
        // written_ never exceeds the declared size, so the subtraction gives the room left. With
        // 100 declared and 90 written, a 20-byte piece fails before it is checksummed or sent.
        if (size > entry_.uncompressed_size - written_) return ZipStatus::size_mismatch;
        crc_ = crc32(crc_, bytes, static_cast<uInt>(size));
        written_ += size;
        return sink_(std::span<const uint8_t>(bytes, size)) ? ZipStatus::ok : ZipStatus::write_failed;
    }

    ZipStatus finish() const {
        if (written_ != entry_.uncompressed_size) return ZipStatus::size_mismatch;
        return crc_ == entry_.crc32 ? ZipStatus::ok : ZipStatus::bad_crc;
    }

private:
    const ZipEntry& entry_;
    const ZipSink& sink_;
    uint64_t written_ = 0;
    uLong crc_ = crc32(0, nullptr, 0);
};

// The entry's compressed bytes, piece by piece, each read checked.
class CompressedInput {
public:
    CompressedInput(const ZipSource& archive, uint64_t offset, uint64_t size) : archive_(archive), at_(offset), left_(size) {}
    uint64_t left() const { return left_; }
    // The next piece (empty at the end), or a failed status.
    ZipStatus next(std::span<const uint8_t>& piece) {
        // The last piece is the remainder: 150 KiB of data is read as 64, 64 and 22 KiB.
        buffer_.resize(static_cast<size_t>(std::min<uint64_t>(piece_size, left_)));
        if (ZipStatus s = read_zip_bytes(archive_, at_, buffer_); s != ZipStatus::ok) return s;
        at_ += buffer_.size();
        left_ -= buffer_.size();
        piece = buffer_;
        return ZipStatus::ok;
    }

private:
    const ZipSource& archive_;
    uint64_t at_, left_;
    std::vector<uint8_t> buffer_;
};

ZipStatus copy_stored(CompressedInput& in, CheckedOutput& out) {
    while (in.left() > 0) {
        std::span<const uint8_t> piece;
        if (ZipStatus s = in.next(piece); s != ZipStatus::ok) return s;
        if (ZipStatus s = out.put(piece.data(), piece.size()); s != ZipStatus::ok) return s;
    }
    return out.finish();
}

ZipStatus inflate_deflated(CompressedInput& in, CheckedOutput& out) {
    Inflater inflater;
    if (!inflater.ready()) return ZipStatus::corrupt_data;
    z_stream& z = inflater.stream();
    std::vector<uint8_t> piece(piece_size);
    std::span<const uint8_t> input;
    for (;;) {
        // New input is fetched only once zlib has used up the previous piece, because next_in
        // points into CompressedInput's buffer, which next() overwrites.
        if (z.avail_in == 0 && in.left() > 0) {
            if (ZipStatus s = in.next(input); s != ZipStatus::ok) return s;
            z.next_in = const_cast<Bytef*>(input.data());  // zlib's API is not const-correct; it only reads input
            z.avail_in = static_cast<uInt>(input.size());
        }
        z.next_out = piece.data();
        z.avail_out = static_cast<uInt>(piece.size());
        int result = inflate(&z, Z_NO_FLUSH);
        // Damaged, or cut short (no progress is possible once the input is used up).
        if (result != Z_OK && result != Z_STREAM_END) return ZipStatus::corrupt_data;
        size_t produced = piece.size() - z.avail_out;
        if (produced > 0)
            if (ZipStatus s = out.put(piece.data(), produced); s != ZipStatus::ok) return s;
        if (result == Z_STREAM_END) break;
    }
    if (z.avail_in != 0 || in.left() != 0) return ZipStatus::size_mismatch;  // the stream ended before the declared data did
    return out.finish();
}

}  // namespace

ZipStatus inflate_entry(const ZipSource& archive, const ZipEntry& entry, uint64_t data_offset, const ZipSink& sink) {
    // Compared as a subtraction so that data_offset plus compressed_size is never computed and
    // cannot overflow.
    if (data_offset > archive.size() || entry.compressed_size > archive.size() - data_offset)
        return ZipStatus::malformed;
    CompressedInput in(archive, data_offset, entry.compressed_size);
    CheckedOutput out(entry, sink);
    switch (entry.method) {
    case 0:
        // A stored entry's data is its output, so the two sizes must be equal before any byte is
        // copied.
        if (entry.compressed_size != entry.uncompressed_size) return ZipStatus::size_mismatch;
        return copy_stored(in, out);
    case 8:
        return inflate_deflated(in, out);
    default:
        return ZipStatus::unsupported_method;
    }
}
