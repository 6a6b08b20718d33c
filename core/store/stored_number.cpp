#include "core/store/stored_number.h"

#include <limits>

#include "core/store/numeric.h"

double StoredNumber::real_value() const {
    if (width_ == Width::single_float) return static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(bits_)));
    if (width_ == Width::double_float) return std::bit_cast<double>(bits_);
    return 0.0;
}

int StoredNumber::as_integer() const {
    if (!is_integer()) return number_as_integer(real_value());
    // A long can exceed what a double holds exactly; saturate on the integer itself.
    if (integer_ > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (integer_ < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(integer_);
}
