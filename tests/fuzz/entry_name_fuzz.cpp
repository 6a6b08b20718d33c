// entry_name_is_safe on arbitrary bytes, checked against a rule written apart from it: the bytes
// decoded by the table of well-formed UTF-8 sequences, then split into parts, each part held to what
// Windows can store and reach under a folder. Any disagreement traps.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/zip/entry_name.h"

namespace {

// The code points of well-formed UTF-8, by the ranges of each byte of a sequence; nothing for
// anything else.
std::optional<std::u32string> decode(std::string_view bytes) {
    struct Form {
        uint8_t first_low, first_high;
        uint8_t second_low, second_high;  // the second byte's own range (others: 80..BF)
        int length;
    };
    static constexpr std::array<Form, 9> forms = {{{0x00, 0x7f, 0, 0, 1},
                                                   {0xc2, 0xdf, 0x80, 0xbf, 2},
                                                   {0xe0, 0xe0, 0xa0, 0xbf, 3},
                                                   {0xe1, 0xec, 0x80, 0xbf, 3},
                                                   {0xed, 0xed, 0x80, 0x9f, 3},
                                                   {0xee, 0xef, 0x80, 0xbf, 3},
                                                   {0xf0, 0xf0, 0x90, 0xbf, 4},
                                                   {0xf1, 0xf3, 0x80, 0xbf, 4},
                                                   {0xf4, 0xf4, 0x80, 0x8f, 4}}};
    std::u32string out;
    for (size_t i = 0; i < bytes.size();) {
        auto b = [&](size_t k) { return static_cast<uint8_t>(bytes[i + k]); };
        const Form* form = nullptr;
        for (const Form& f : forms)
            if (b(0) >= f.first_low && b(0) <= f.first_high) form = &f;
        if (!form || i + static_cast<size_t>(form->length) > bytes.size()) return std::nullopt;
        char32_t c = form->length == 1 ? b(0) : b(0) & (0xff >> (form->length + 1));
        for (int k = 1; k < form->length; ++k) {
            uint8_t low = k == 1 ? form->second_low : 0x80, high = k == 1 ? form->second_high : 0xbf;
            if (b(static_cast<size_t>(k)) < low || b(static_cast<size_t>(k)) > high) return std::nullopt;
            c = (c << 6) | (b(static_cast<size_t>(k)) & 0x3f);
        }
        out += c;
        i += static_cast<size_t>(form->length);
    }
    return out;
}

bool is_separator(char32_t c) { return c == U'/' || c == U'\\'; }

bool reserved_device(std::u32string part) {
    part = part.substr(0, part.find(U'.'));
    while (!part.empty() && part.back() == U' ') part.pop_back();
    for (char32_t& c : part)
        if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    static const std::set<std::u32string> devices = [] {
        std::set<std::u32string> d = {U"CON", U"PRN", U"AUX", U"NUL", U"CONIN$", U"CONOUT$"};
        for (std::u32string port : {U"COM", U"LPT"}) {
            for (char32_t digit : std::u32string(U"123456789\u00b9\u00b2\u00b3")) d.insert(port + digit);
        }
        return d;
    }();
    return devices.count(part) != 0;
}

bool part_allowed(const std::u32string& part) {
    if (part.empty() || part.find_first_not_of(U". ") == std::u32string::npos) return false;
    if (part.back() == U'.' || part.back() == U' ') return false;
    return !reserved_device(part);
}

bool reference_safe(std::string_view bytes) {
    std::optional<std::u32string> name = decode(bytes);
    if (!name || name->empty()) return false;
    for (char32_t c : *name)
        if (c < 0x20 || c == 0x7f || std::u32string_view(U":*?\"<>|").find(c) != std::u32string_view::npos) return false;
    std::vector<std::u32string> parts(1);
    for (char32_t c : *name) {
        if (is_separator(c)) parts.emplace_back();
        else parts.back() += c;
    }
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();  // "folder/": a folder entry
    for (const std::u32string& part : parts)
        if (!part_allowed(part)) return false;  // an empty first part is a leading separator
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view name(reinterpret_cast<const char*>(data), size);
    if (entry_name_is_safe(name) != reference_safe(name)) std::abort();
    return 0;
}
