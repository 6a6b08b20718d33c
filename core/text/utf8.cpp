#include "core/text/utf8.h"

#include <cstdint>

std::optional<char32_t> next_code_point(std::string_view s, size_t& i) {
    auto c = static_cast<uint8_t>(s[i]);
    size_t extra = 0;
    uint32_t code = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    if (c >= 0xc2 && c <= 0xdf) { extra = 1; code = c & 0x1fu; }
    else if (c >= 0xe0 && c <= 0xef) { extra = 2; code = c & 0x0fu; }
    else if (c >= 0xf0 && c <= 0xf4) { extra = 3; code = c & 0x07u; }
    else return std::nullopt;
    if (s.size() - i <= extra) return std::nullopt;
    for (size_t k = 1; k <= extra; ++k) {
        auto t = static_cast<uint8_t>(s[i + k]);
        if ((t & 0xc0) != 0x80) return std::nullopt;
        code = (code << 6) | (t & 0x3fu);
    }
    // Overlong forms and surrogates could smuggle a byte past a check made on the decoded text.
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10ffff)) ||
        (code >= 0xd800 && code <= 0xdfff))
        return std::nullopt;
    i += extra + 1;
    return code;
}
