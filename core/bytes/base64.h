#pragma once
// Base64 (RFC 4648, section 4: the standard alphabet, '=' padding), as the WebSocket handshake uses it.
#include <optional>
#include <string>
#include <string_view>

std::string base64_encode(std::string_view bytes);

// The bytes of a padded base64 text; nullopt for anything else: a character outside the alphabet,
// whitespace, a length that is not a multiple of four, misplaced padding, or bits left over in the
// last character (so that every text decodes from exactly one encoding).
std::optional<std::string> base64_decode(std::string_view text);
