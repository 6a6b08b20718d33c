/*
 * Builds ZIP archives byte by byte for tests, either true to their content or with chosen header
 * fields overridden. facts_of derives each entry's payload, CRC and sizes from its data unless an
 * optional in the TestEntry replaces them. local_record and make_zip both write those same facts,
 * so an override shows in every header that carries the field. make_zip gathers the local records
 * into a body and the central headers into a separate directory, joins the two and closes with the
 * end record. The deflate and CRC helpers wrap zlib so tests can build payloads and expected
 * checksums themselves.
 */
#include "tests/zip/zip_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace {

// Writes the low 16 bits of v little-endian, low byte first: 0x1234 becomes 0x34 then 0x12, and
// any higher bits are dropped.
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

// Little-endian as two halves, low half first: 0x04034b50 goes out as the bytes 50 4b 03 04.
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

struct Facts {
    std::string payload;
    uint32_t crc, compressed, uncompressed;
};

// Each optional in the entry, when set, wins over the derived value; otherwise method 8 deflates
// data and any other method stores it as it is. The CRC and uncompressed size always come from
// data, so a replaced payload still carries the CRC of the real content.
Facts facts_of(const TestEntry& e) {
    Facts f;
    f.payload = e.payload ? *e.payload : (e.method == 8 ? deflate_raw(e.data) : e.data);
    f.crc = e.crc ? *e.crc : crc32_of(e.data);
    f.compressed = e.compressed_size ? *e.compressed_size : static_cast<uint32_t>(f.payload.size());
    f.uncompressed = e.uncompressed_size ? *e.uncompressed_size : static_cast<uint32_t>(e.data.size());
    return f;
}

// Bit 0x0008 is forced on for data descriptor entries, so the flags agree with the descriptor
// written after the payload.
uint16_t flags_of(const TestEntry& e) { return static_cast<uint16_t>(e.flags | (e.data_descriptor ? 0x0008 : 0)); }

}  // namespace

std::string local_record(const TestEntry& e) {
    Facts f = facts_of(e);
    // local_name and local_flags change only this record; make_zip's central header keeps name and
    // flags_of, which lets a test make the two headers disagree.
    const std::string& name = e.local_name ? *e.local_name : e.name;
    std::string out;
    put32(out, 0x04034b50);
    put16(out, 20);
    put16(out, e.local_flags ? *e.local_flags : flags_of(e));
    put16(out, e.method);
    put16(out, 0);       // time
    put16(out, 0x5821);  // date
    // With a data descriptor the local CRC and sizes are written as zero, and the true values
    // follow the payload.
    put32(out, e.data_descriptor ? 0 : f.crc);
    put32(out, e.data_descriptor ? 0 : f.compressed);
    put32(out, e.data_descriptor ? 0 : f.uncompressed);
    put16(out, static_cast<uint32_t>(name.size()));
    put16(out, static_cast<uint32_t>(e.extra.size()));
    out += name;
    out += e.extra;
    out += f.payload;
    if (e.data_descriptor) {
        put32(out, 0x08074b50);
        put32(out, f.crc);
        put32(out, f.compressed);
        put32(out, f.uncompressed);
    }
    return out;
}

std::vector<uint8_t> make_zip(const std::vector<TestEntry>& entries, std::string_view comment) {
    std::string body, directory;
    for (const TestEntry& e : entries) {
        // Taken before appending, so it is where this entry's local record starts; a central_only
        // entry adds nothing and so points at whatever comes next, which for the last entry is the
        // start of the directory.
        uint32_t offset = static_cast<uint32_t>(body.size());
        if (!e.central_only) body += local_record(e);
        Facts f = facts_of(e);
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, flags_of(e));
        put16(directory, e.method);
        put16(directory, 0);
        put16(directory, 0x5821);
        put32(directory, f.crc);
        put32(directory, f.compressed);
        put32(directory, f.uncompressed);
        put16(directory, static_cast<uint32_t>(e.name.size()));
        put16(directory, static_cast<uint32_t>(e.extra.size()));
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        // local_header_offset replaces the true offset only here, in the central header.
        put32(directory, e.local_header_offset ? *e.local_header_offset : offset);
        directory += e.name;
        directory += e.extra;
    }
    std::string out = body + directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // Both counts include central_only entries, since each of those still gets a central header.
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(directory.size()));
    // The directory is placed directly after the body, so its offset equals the body size.
    put32(out, static_cast<uint32_t>(body.size()));
    put16(out, static_cast<uint32_t>(comment.size()));
    out += comment;
    return std::vector<uint8_t>(out.begin(), out.end());
}

std::string deflate_raw(std::string_view data) {
    z_stream z{};
    // Negative window bits make zlib write a raw deflate stream with no zlib header or trailer,
    // the form ZIP stores.
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    // deflateBound is large enough for the whole input to finish in the single deflate call below;
    // the string is cut down to total_out afterwards.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Checked after deflateEnd, so the stream is released before anything is thrown.
    if (result != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

std::string deflated_zeros(uint32_t mib) {
    // A full flush ends the block on a byte boundary and forgets the history, so the flushed piece
    // can be repeated; an empty final block with fixed codes (0x03 0x00) closes the stream.
    std::string zeros(1 << 20, '\0');
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    // The 64 bytes beyond the bound leave room for the extra bytes the full flush adds.
    std::string piece(deflateBound(&z, static_cast<uLong>(zeros.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = static_cast<uInt>(piece.size());
    deflate(&z, Z_FULL_FLUSH);
    piece.resize(z.total_out);
    deflateEnd(&z);
    std::string out;
    // Reserves mib copies plus the two closing bytes; with mib 0 the result is only the closing
    // block, an empty stream.
    out.reserve(piece.size() * mib + 2);
    for (uint32_t i = 0; i < mib; ++i) out += piece;
    out += std::string("\x03\x00", 2);
    return out;
}

uint32_t crc32_of(std::string_view data) {
    // crc32(0, nullptr, 0) yields zlib's starting value, so the result is the standard CRC-32 of
    // data alone.
    return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()),
                                       static_cast<uInt>(data.size())));
}

uint32_t crc32_of_zeros(uint64_t size) {
    // Built once and shared by every call.
    static const std::string zeros(1 << 20, '\0');
    uLong crc = crc32(0, nullptr, 0);
    while (size > 0) {
        // Feeds at most 1 MiB per crc32 call, which keeps each length within uInt: 2.5 MiB goes in
        // as 1, 1 and 0.5 MiB. A size of 0 returns the starting CRC.
        uInt n = static_cast<uInt>(std::min<uint64_t>(size, zeros.size()));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), n);
        size -= n;
    }
    return static_cast<uint32_t>(crc);
}
