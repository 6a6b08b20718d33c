/*
 * Decides whether a decoded entry name is a relative Windows path that may be created, and derives
 * the key under which Windows treats two names as one file. Validation checks the bytes first,
 * then splits the name at either separator and checks each part for dot-only names, names Windows
 * would trim, and device names.
 */
#include "core/zip/entry_name.h"

#include <array>
#include <cstdint>
#include <optional>

#include "core/text/utf8.h"
#include "core/zip/windows_upcase.h"

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_device_name(std::string_view part) {
    // Only the text before the first dot counts, with trailing spaces removed: "CON.txt" and "nul
    // .log" are devices too.
    std::string_view base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    std::string lower;
    for (char c : base) lower += ascii_lower(c);
    static constexpr std::array<std::string_view, 6> plain = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    for (auto name : plain)
        if (lower == name) return true;
    if (!lower.starts_with("com") && !lower.starts_with("lpt")) return false;
    std::string_view number = std::string_view(lower).substr(3);
    // Windows takes the superscript digits one to three for ports as well.
    static constexpr std::array<std::string_view, 3> superscripts = {"¹", "²", "³"};
    for (auto digit : superscripts)
        if (number == digit) return true;
    // "com" or "lpt" followed by one digit from 1 to 9: "COM1" is a device, while "lpt0" and
    // "com10" are not.
    return number.size() == 1 && number[0] >= '1' && number[0] <= '9';
}

bool part_is_safe(std::string_view part) {
    if (part.empty()) return false;
    if (part.find_first_not_of(". ") == std::string_view::npos) return false;  // ".", "..", "...", " "
    if (part.back() == '.' || part.back() == ' ') return false;
    return !is_device_name(part);
}

}  // namespace

bool entry_name_is_safe(std::string_view name) {
    if (name.empty() || !is_valid_utf8(name)) return false;
    for (char c : name) {
        // Control characters, tab and newline among them, are refused anywhere in the name.
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7f) return false;
        if (std::string_view(":*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    if (is_separator(name.front())) return false;
    if (is_separator(name.back())) name.remove_suffix(1);  // a folder entry
    size_t start = 0;
    for (;;) {
        // A doubled separator makes an empty part, which part_is_safe refuses.
        size_t end = start;
        while (end < name.size() && !is_separator(name[end])) ++end;
        if (!part_is_safe(name.substr(start, end - start))) return false;
        if (end == name.size()) return true;
        start = end + 1;
    }
}

std::string entry_path_key(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        std::optional<char32_t> c = next_code_point(name, i);
        if (!c) {
            // An invalid byte is copied alone, so the walk still moves forward by one byte.
            key += name[i++];  // not a name that is safe: kept byte for byte
            continue;
        }
        // Windows compares upper case; ASCII letters go back to lower case, one to one.
        char32_t upper = windows_upcase(*c);
        // Both separators become "/", so "Dir\Sub" and "dir/sub" give one key.
        if (upper < 0x80) key += is_separator(static_cast<char>(upper)) ? '/' : ascii_lower(static_cast<char>(upper));
        else append_utf8(key, upper);
    }
    while (!key.empty() && key.back() == '/') key.pop_back();
    // Trailing slashes were stripped above, so a folder entry "a/" and a file "a" share the key
    // "a".
    return key;
}
