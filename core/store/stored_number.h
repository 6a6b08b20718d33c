#pragma once
// A number as the effect store keeps it: the width it was stored with and its exact value. Floats
// are kept as their stored bit pattern: a signalling NaN would turn quiet on its way through a
// float register, and a NaN never equals itself, so values would change and never compare equal.
#include <bit>
#include <cstdint>

class StoredNumber {
public:
    enum class Width : uint8_t { single_byte, short_integer, integer, long_integer, single_float, double_float };

    StoredNumber() : StoredNumber(0) {}
    // The two widths the program itself writes: a 4-byte integer and a double.
    StoredNumber(int value) : width_(Width::integer), integer_(value) {}
    StoredNumber(double value) : width_(Width::double_float), bits_(std::bit_cast<uint64_t>(value)) {}

    static StoredNumber of_byte(uint8_t value) { return StoredNumber(Width::single_byte, value, 0); }
    static StoredNumber of_short(int16_t value) { return StoredNumber(Width::short_integer, value, 0); }
    static StoredNumber of_int(int32_t value) { return StoredNumber(Width::integer, value, 0); }
    static StoredNumber of_long(int64_t value) { return StoredNumber(Width::long_integer, value, 0); }
    static StoredNumber of_float(float value) { return of_float_bits(std::bit_cast<uint32_t>(value)); }
    static StoredNumber of_double(double value) { return of_double_bits(std::bit_cast<uint64_t>(value)); }
    // The float widths from their stored bit patterns, kept exactly as they are.
    static StoredNumber of_float_bits(uint32_t bits) { return StoredNumber(Width::single_float, 0, bits); }
    static StoredNumber of_double_bits(uint64_t bits) { return StoredNumber(Width::double_float, 0, bits); }

    Width width() const { return width_; }
    bool is_integer() const { return width_ <= Width::long_integer; }
    // Exact for the integer widths.
    int64_t integer_value() const { return is_integer() ? integer_ : static_cast<int64_t>(0); }
    // Exact for the float widths (a float widens to double without loss; a NaN may turn quiet).
    double real_value() const;
    // The stored bit pattern of a float width: 32 bits for a float, 64 for a double; 0 otherwise.
    uint64_t float_bits() const { return bits_; }
    // Any width as a double, for comparisons under numeric equality.
    double value() const { return is_integer() ? static_cast<double>(integer_) : real_value(); }
    // The number used as an integer: truncated toward zero, saturating at the int range.
    int as_integer() const;

    // Same width and the same stored value, bit for bit (a NaN equals the same NaN).
    bool operator==(const StoredNumber&) const = default;

private:
    StoredNumber(Width width, int64_t integer, uint64_t bits) : width_(width), integer_(integer), bits_(bits) {}

    Width width_;
    int64_t integer_ = 0;
    uint64_t bits_ = 0;
};
