#pragma once
// A number as the effect store keeps it: the width it was stored with and its exact value.
#include <cstdint>

class StoredNumber {
public:
    enum class Width : uint8_t { byte, short_integer, integer, long_integer, single_float, double_float };

    StoredNumber() : StoredNumber(0) {}
    // The two widths the program itself writes: a 4-byte integer and a double.
    StoredNumber(int value) : width_(Width::integer), integer_(value) {}
    StoredNumber(double value) : width_(Width::double_float), real_(value) {}

    static StoredNumber of_byte(uint8_t value) { return StoredNumber(Width::byte, value, 0); }
    static StoredNumber of_short(int16_t value) { return StoredNumber(Width::short_integer, value, 0); }
    static StoredNumber of_int(int32_t value) { return StoredNumber(Width::integer, value, 0); }
    static StoredNumber of_long(int64_t value) { return StoredNumber(Width::long_integer, value, 0); }
    static StoredNumber of_float(float value) { return StoredNumber(Width::single_float, 0, value); }
    static StoredNumber of_double(double value) { return StoredNumber(Width::double_float, 0, value); }

    Width width() const { return width_; }
    bool is_integer() const { return width_ <= Width::long_integer; }
    // Exact for the integer widths.
    int64_t integer_value() const { return is_integer() ? integer_ : static_cast<int64_t>(0); }
    // Exact for the float widths (a float widens to double without loss).
    double real_value() const { return is_integer() ? 0.0 : real_; }
    // Any width as a double, for comparisons under numeric equality.
    double value() const { return is_integer() ? static_cast<double>(integer_) : real_; }
    // The number used as an integer: truncated toward zero, saturating at the int range.
    int as_integer() const;

    // Same width and the same stored value.
    bool operator==(const StoredNumber&) const = default;

private:
    StoredNumber(Width width, int64_t integer, double real) : width_(width), integer_(integer), real_(real) {}

    Width width_;
    int64_t integer_ = 0;
    double real_ = 0.0;
};
