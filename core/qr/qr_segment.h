#pragma once
// The text as the symbol's data: one segment in the densest mode that holds every byte of it (digits
// three to 10 bits, the 45 alphanumeric characters two to 11 bits, anything else a byte each), its
// mode indicator and character count first, then the terminator and the padding codewords.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class QrMode { numeric, alphanumeric, bytes };  // "bytes": windows.h declares `byte`

// Numeric when the text is all digits, alphanumeric when it is all "0-9", "A-Z" and " $%*+-./:",
// byte otherwise (the empty text is numeric).
QrMode qr_densest_mode(std::string_view text);

// The segment's length in bits at `version`, header included; nothing when the text's length passes
// the version's character count field.
std::optional<size_t> qr_segment_bits(std::string_view text, QrMode mode, int version);

// Exactly `data_codewords` codewords: the segment, up to four terminator bits, zero bits to the byte,
// then 11101100 and 00010001 in turn. The segment must fit.
std::vector<uint8_t> qr_data_codewords(std::string_view text, QrMode mode, int version, int data_codewords);
