/*
 * Decodes and validates UTF-8 one code point at a time, encodes code points back to UTF-8, and
 * converts UTF-16 bytes to UTF-8 through append_utf8. is_valid_utf8 walks a text with
 * next_code_point until it reaches the end or the first malformed sequence.
 */
#include "core/text/utf8.h"

#include <cstdint>

std::optional<char32_t> next_code_point(std::string_view s, size_t& i) {
    // Precondition: i < s.size(); the lead byte is read without a check.
    auto c = static_cast<uint8_t>(s[i]);
    size_t extra = 0;
    uint32_t code = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    // Lead bytes 0x80 to 0xc1 and 0xf5 to 0xff are rejected here; 0xc0 and 0xc1 could only start
    // overlong two-byte forms.
    if (c >= 0xc2 && c <= 0xdf) { extra = 1; code = c & 0x1fu; }
    else if (c >= 0xe0 && c <= 0xef) { extra = 2; code = c & 0x0fu; }
    else if (c >= 0xf0 && c <= 0xf4) { extra = 3; code = c & 0x07u; }
    else return std::nullopt;
    // The sequence needs `extra` continuation bytes after the lead, so fewer than extra + 1 bytes
    // left means it was cut.
    if (s.size() - i <= extra) return std::nullopt;
    for (size_t k = 1; k <= extra; ++k) {
        auto t = static_cast<uint8_t>(s[i + k]);
        if ((t & 0xc0) != 0x80) return std::nullopt;
        // Example: c3 a9 gives 0xc3 & 0x1f = 3, then (3 << 6) | 0x29 = U+00E9.
        code = (code << 6) | (t & 0x3fu);
    }
    // Overlong forms and surrogates could smuggle a byte past a check made on the decoded text.
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10ffff)) ||
        (code >= 0xd800 && code <= 0xdfff))
        return std::nullopt;
    i += extra + 1;
    return code;
}

bool is_valid_utf8(std::string_view text) {
    for (size_t i = 0; i < text.size();)
        if (!next_code_point(text, i)) return false;
    return true;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

std::optional<std::string> utf8_from_utf16_bytes(std::string_view bytes, bool big_endian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    auto unit = [&](size_t at) {
        auto first = static_cast<uint8_t>(bytes[at]), second = static_cast<uint8_t>(bytes[at + 1]);
        return static_cast<char32_t>(big_endian ? (first << 8) | second : (second << 8) | first);
    };
    std::string out;
    // A single UTF-16 unit takes at most 3 UTF-8 bytes and a four-byte pair takes 4, so 1.5 output
    // bytes per input byte is enough.
    out.reserve(bytes.size() * 3 / 2);
    for (size_t at = 0; at < bytes.size(); at += 2) {
        char32_t code = unit(at);
        if (code >= 0xdc00 && code <= 0xdfff) return std::nullopt;
        if (code >= 0xd800 && code <= 0xdbff) {
            if (at + 2 >= bytes.size()) return std::nullopt;
            char32_t low = unit(at + 2);
            if (low < 0xdc00 || low > 0xdfff) return std::nullopt;
            // Example: d83d de00 gives 0x10000 + (0x3d << 10) + 0x200 = U+1F600.
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
            at += 2;
        }
        append_utf8(out, code);
    }
    return out;
}
