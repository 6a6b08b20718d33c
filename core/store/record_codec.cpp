/*
 * Converts records to and from the byte layout described in the header, using a small Writer and
 * Reader. Both directions add up each record's decoded size (a fixed allowance plus its text
 * bytes) and stop once the sum passes max_decoded_records_size, so encoding never produces what
 * decoding would refuse. Decoding is strict: an unknown kind, unknown flag bits, a count the bytes
 * cannot hold, or any leftover bytes fail the whole decode.
 */
#include "core/store/record_codec.h"

#include <cstring>
#include <string>

namespace {

// The values are the on-disk kind bytes, starting at 1, so a kind byte of 0 is rejected.
enum Kind : uint8_t { byte_kind = 1, short_kind, int_kind, long_kind, float_kind, double_kind, text_kind };
constexpr uint8_t deleted_flag = 1;
// The smallest record: flags and six one-byte numbers.
constexpr size_t min_record_size = 1 + record_field_count * 2;
// The allowance must cover a record's in-memory size, or the memory bound on decoded stores would
// not hold.
static_assert(sizeof(EffectRecord) <= record_memory_allowance);

// A record's share of the decoded size: its allowance and its texts.
size_t decoded_size(const EffectRecord& record) {
    // Example: a title of 10 bytes and a file name of 20 bytes count as 256 + 30 = 286.
    size_t size = record_memory_allowance;
    for (const FieldValue& value : record.values)
        if (const std::string* text = std::get_if<std::string>(&value)) size += text->size();
    return size;
}

class Writer {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    // Writes the low byte first, and bytes beyond `size` are dropped; 0x1234 at size 2 becomes 34
    // 12.
    void little_endian(uint64_t v, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void text(const std::string& s) {
        little_endian(s.size(), 4);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> bytes;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : bytes_(b) {}
    size_t left() const { return bytes_.size() - at_; }
    // With fewer than `size` bytes left, this fails without moving, so a truncated value is
    // caught.
    bool little_endian(int size, uint64_t& v) {
        if (left() < static_cast<size_t>(size)) return false;
        v = 0;
        for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(bytes_[at_ + static_cast<size_t>(i)]) << (8 * i);
        at_ += static_cast<size_t>(size);
        return true;
    }
    bool text(std::string& s) {
        uint64_t length = 0;
        // The length is checked against the remaining bytes before copying, so a large length
        // cannot read past the end.
        if (!little_endian(4, length) || length > left()) return false;
        s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<size_t>(length));
        at_ += static_cast<size_t>(length);
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

void encode_value(Writer& out, const FieldValue& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) {
        out.u8(text_kind);
        out.text(*text);
        return;
    }
    const StoredNumber& n = std::get<StoredNumber>(value);
    // Signed integers convert with two's-complement wrap, so -1 in the byte width is written as
    // FF.
    auto bits = [](auto v) { return static_cast<uint64_t>(v); };
    switch (n.width()) {
    case StoredNumber::Width::single_byte: out.u8(byte_kind); out.little_endian(bits(n.integer_value()), 1); break;
    case StoredNumber::Width::short_integer: out.u8(short_kind); out.little_endian(bits(n.integer_value()), 2); break;
    case StoredNumber::Width::integer: out.u8(int_kind); out.little_endian(bits(n.integer_value()), 4); break;
    case StoredNumber::Width::long_integer: out.u8(long_kind); out.little_endian(bits(n.integer_value()), 8); break;
    case StoredNumber::Width::single_float:
        out.u8(float_kind);
        // Floats are written as their bit pattern, so the stored value comes back exactly.
        out.little_endian(n.float_bits(), 4);
        break;
    case StoredNumber::Width::double_float:
        out.u8(double_kind);
        out.little_endian(n.float_bits(), 8);
        break;
    }
}

bool decode_value(Reader& in, FieldValue& value) {
    uint64_t kind = 0, v = 0;
    if (!in.little_endian(1, kind)) return false;
    switch (kind) {
    // The casts restore the sign: the byte kind is unsigned, while short, int and long are signed,
    // so FF FF as a short reads as -1.
    case byte_kind: if (!in.little_endian(1, v)) return false; value = StoredNumber::of_byte(static_cast<uint8_t>(v)); return true;
    case short_kind: if (!in.little_endian(2, v)) return false; value = StoredNumber::of_short(static_cast<int16_t>(v)); return true;
    case int_kind: if (!in.little_endian(4, v)) return false; value = StoredNumber::of_int(static_cast<int32_t>(v)); return true;
    case long_kind: if (!in.little_endian(8, v)) return false; value = StoredNumber::of_long(static_cast<int64_t>(v)); return true;
    case float_kind:
        if (!in.little_endian(4, v)) return false;
        value = StoredNumber::of_float_bits(static_cast<uint32_t>(v));
        return true;
    case double_kind: if (!in.little_endian(8, v)) return false; value = StoredNumber::of_double_bits(v); return true;
    case text_kind: {
        std::string text;
        if (!in.text(text)) return false;
        value = std::move(text);
        return true;
    }
    default: return false;
    }
}

}  // namespace

std::optional<std::vector<uint8_t>> encode_records(const std::vector<EffectRecord>& records) {
    Writer out;
    out.little_endian(records.size(), 4);
    size_t decoded = 0;
    for (const EffectRecord& record : records) {
        decoded += decoded_size(record);
        if (decoded > max_decoded_records_size) return std::nullopt;
        out.u8(record.deleted ? deleted_flag : 0);
        for (const FieldValue& value : record.values) encode_value(out, value);
    }
    return std::move(out.bytes);
}

std::optional<std::vector<EffectRecord>> decode_records(std::span<const uint8_t> bytes) {
    if (bytes.size() > max_encoded_records_size) return std::nullopt;
    Reader in(bytes);
    uint64_t count = 0;
    // The count is checked against the bytes there are and the records a store may hold before
    // anything is reserved.
    if (!in.little_endian(4, count) || count > in.left() / min_record_size ||
        count > max_decoded_records_size / record_memory_allowance)
        return std::nullopt;
    std::vector<EffectRecord> records;
    records.reserve(static_cast<size_t>(count));
    size_t decoded = 0;
    for (uint64_t i = 0; i < count; ++i) {
        EffectRecord record;
        uint64_t flags = 0;
        // Any flag bit other than bit 0 rejects the whole store.
        if (!in.little_endian(1, flags) || (flags & ~uint64_t{deleted_flag}) != 0) return std::nullopt;
        record.deleted = (flags & deleted_flag) != 0;
        for (FieldValue& value : record.values)
            if (!decode_value(in, value)) return std::nullopt;
        decoded += decoded_size(record);
        // The same running bound as encoding, checked after each record so that oversized texts
        // stop the decode early.
        if (decoded > max_decoded_records_size) return std::nullopt;
        records.push_back(std::move(record));
    }
    // Trailing bytes mean the data is not exactly one encoding.
    if (in.left() != 0) return std::nullopt;
    return records;
}
