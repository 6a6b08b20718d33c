/*
 * Lowercases and compares byte strings by mapping only A-Z, through the one lower_letter helper
 * shared by both functions.
 */
#include "core/text/ascii_case.h"

#include <algorithm>

namespace {

char lower_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower_letter);
    return out;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // The sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower_letter(x) == lower_letter(y); });
}
