#include "core/store/stored_number.h"

#include <limits>

#include "core/store/numeric.h"

int StoredNumber::as_integer() const {
    if (!is_integer()) return number_as_integer(real_);
    // A long can exceed what a double holds exactly; saturate on the integer itself.
    if (integer_ > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (integer_ < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(integer_);
}
