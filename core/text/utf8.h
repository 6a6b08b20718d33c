#pragma once
// Reading UTF-8 one code point at a time, where no platform conversion is at hand.
#include <optional>
#include <string>
#include <string_view>

// The code point at `i`, advancing `i` past it; nullopt (and `i` unchanged) for anything that is not
// well-formed UTF-8: a stray byte, a cut sequence, an overlong form or a surrogate.
std::optional<char32_t> next_code_point(std::string_view text, size_t& i);

// Whether the whole of `text` is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// Appends the code point `code` (at most U+10FFFF, not a surrogate) in UTF-8.
void append_utf8(std::string& out, char32_t code);

// UTF-16 text given as bytes (little- or big-endian, no byte-order mark) in UTF-8; nullopt for an
// odd number of bytes or a lone surrogate, which UTF-8 cannot carry.
std::optional<std::string> utf8_from_utf16_bytes(std::string_view bytes, bool big_endian);
