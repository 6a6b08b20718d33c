#pragma once
// Reading UTF-8 one code point at a time, where no platform conversion is at hand.
#include <optional>
#include <string_view>

// The code point at `i`, advancing `i` past it; nullopt (and `i` unchanged) for anything that is not
// well-formed UTF-8: a stray byte, a cut sequence, an overlong form or a surrogate.
std::optional<char32_t> next_code_point(std::string_view text, size_t& i);
