/*
 * Picks a font family that can draw a text. glyph_characters decodes UTF-8 into the characters
 * that need a glyph. choose_for_characters tries the requested face, the fallback face, the
 * Chinese faces, then every installed family, ranked by how many characters each lacks.
 * FontChooser caches choices keyed by requested face, fallback and the scripts the text uses, and
 * rechecks coverage before reusing one. Coverage keeps the sorted, merged code point ranges a font
 * draws.
 */
#include "core/text/font_choice.h"

#include <algorithm>
#include <limits>

#include "core/text/utf8.h"

namespace font_choice {
namespace {

constexpr char32_t replacement_character = 0xFFFD;
constexpr char32_t no_break_space = 0xA0;
// Control characters, the space, DEL through the no-break space, zero-width marks and the byte
// order mark need no glyph. Both ends of each range are included.
constexpr CodeRange invisible[] = {{0x0000, 0x0020}, {0x007F, no_break_space}, {0x200B, 0x200F}, {0xFEFF, 0xFEFF}};

bool needs_glyph(char32_t c) {
    return std::none_of(std::begin(invisible), std::end(invisible),
                        [c](const CodeRange& r) { return c >= r.first && c <= r.last; });
}

// The scripts a text uses, one bit each: texts of the same scripts usually share one choice.
enum Script : unsigned { latin = 1u, cjk = 2u, other = 4u };
constexpr char32_t latin_end = 0x0370;  // Latin, its extensions and the spacing modifiers
constexpr CodeRange cjk_ranges[] = {{0x1100, 0x11FF}, {0x2E80, 0x9FFF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF},
                                    {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF}, {0x20000, 0x3FFFF}};

// For example, "Aé中" sets latin | cjk, which is 3.
unsigned scripts_of(std::u32string_view characters) {
    unsigned scripts = 0;
    for (char32_t c : characters) {
        if (c < latin_end) scripts |= latin;
        else if (std::any_of(std::begin(cjk_ranges), std::end(cjk_ranges),
                             [c](const CodeRange& r) { return c >= r.first && c <= r.last; }))
            scripts |= cjk;
        else scripts |= other;
    }
    return scripts;
}

Choice choose_for_characters(FontTable& installed, std::string_view requested, std::u32string_view characters,
                             std::string_view fallback_face) {
    // With nothing to draw, the requested face counts as covering the text.
    if (characters.empty()) return {std::string(requested), true};

    std::vector<std::string_view> candidates{requested};
    if (!fallback_face.empty()) candidates.push_back(fallback_face);
    candidates.insert(candidates.end(), std::begin(chinese_faces), std::end(chinese_faces));
    std::string_view best;
    size_t fewest_missing = std::numeric_limits<size_t>::max();
    // weigh skips families that have no coverage data. Because the comparison is strict, the first
    // family with the fewest missing characters is kept on ties. It returns true only on full
    // coverage, which ends the search.
    auto weigh = [&](std::string_view name) {
        const Coverage* coverage = installed.coverage(name);
        if (!coverage) return false;
        const size_t missing = coverage->missing(characters);
        if (missing < fewest_missing) {
            best = name;
            fewest_missing = missing;
        }
        return missing == 0;
    };
    for (std::string_view name : candidates)
        if (weigh(name)) return {std::string(name), true};
    // Installed families are scanned only when no preferred candidate covers every character.
    for (const std::string& name : installed.families())
        if (weigh(name)) return {name, true};
    // With no full cover, the result is the best partial family, or the requested one when no
    // candidate had coverage data, and it is marked as not covering the text.
    return {std::string(best.empty() ? requested : best), false};
}

}  // namespace

Coverage::Coverage(std::vector<CodeRange> ranges) {
    // Ranges are sorted by start, and overlapping or touching ones are merged; inverted ranges are
    // dropped. For example, {0x41,0x5A}, {0x50,0x7A} and {0x7B,0x7F} become {0x41,0x7F}.
    std::sort(ranges.begin(), ranges.end(), [](const CodeRange& a, const CodeRange& b) { return a.first < b.first; });
    for (const CodeRange& r : ranges) {
        if (r.last < r.first) continue;
        if (!ranges_.empty() && r.first <= ranges_.back().last + 1)
            ranges_.back().last = std::max(ranges_.back().last, r.last);
        else
            ranges_.push_back(r);
    }
}

bool Coverage::covers(char32_t c) const {
    // upper_bound finds the first range starting after c. The character is covered only when the
    // range before that one reaches c.
    auto after = std::upper_bound(ranges_.begin(), ranges_.end(), c,
                                  [](char32_t value, const CodeRange& r) { return value < r.first; });
    return after != ranges_.begin() && c <= std::prev(after)->last;
}

size_t Coverage::missing(std::u32string_view characters) const {
    return static_cast<size_t>(
        std::count_if(characters.begin(), characters.end(), [this](char32_t c) { return !covers(c); }));
}

std::u32string glyph_characters(std::string_view text) {
    std::u32string characters;
    for (size_t i = 0; i < text.size();) {
        std::optional<char32_t> c = next_code_point(text, i);
        // An undecodable byte is skipped on its own and counted as U+FFFD, so it still needs a
        // glyph.
        if (!c) {
            ++i;
            c = replacement_character;
        }
        if (needs_glyph(*c)) characters += *c;
    }
    return characters;
}

Choice choose_family(FontTable& installed, std::string_view requested, std::string_view text,
                     std::string_view fallback_face) {
    return choose_for_characters(installed, requested, glyph_characters(text), fallback_face);
}

std::string FontChooser::family_for(std::string_view requested, std::string_view text, std::string_view fallback_face) {
    const std::u32string characters = glyph_characters(text);
    std::string key;
    key.reserve(requested.size() + fallback_face.size() + 3);
    // The null separators keep "ab" + "c" apart from "a" + "bc". The last byte is the script
    // bitmask.
    key.append(requested).append(1, '\0').append(fallback_face).append(1, '\0');
    key += static_cast<char>(scripts_of(characters));

    auto it = choices_.find(key);
    if (it != choices_.end()) {
        // A text of the same scripts may still hold a character the remembered family lacks.
        const Coverage* coverage = installed_.coverage(it->second.family);
        // A cached choice is reused when it never claimed full coverage, when its family still
        // covers these characters, or when there are none. Otherwise the family is chosen again
        // and the cache entry is overwritten.
        if (!it->second.covers_text || (coverage && coverage->missing(characters) == 0) || characters.empty())
            return it->second.family;
    }
    Choice choice = choose_for_characters(installed_, requested, characters, fallback_face);
    std::string family = choice.family;
    choices_.insert_or_assign(std::move(key), std::move(choice));
    return family;
}

}  // namespace font_choice
