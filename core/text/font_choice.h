#pragma once
// Which installed font family draws a text. GDI+ links no fallback font for the characters its family
// lacks (under Wine they come out as empty boxes), so a text is drawn in the family asked for only
// when that family has glyphs for its characters, and otherwise in an installed family that has.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace font_choice {

struct CodeRange {
    char32_t first, last;  // inclusive
};

// The characters a family has glyphs for.
class Coverage {
public:
    Coverage() = default;
    explicit Coverage(std::vector<CodeRange> ranges);

    bool covers(char32_t c) const;
    // How many of the characters it has no glyph for.
    size_t missing(std::u32string_view characters) const;

private:
    std::vector<CodeRange> ranges_;  // sorted and disjoint
};

// The installed families, as the platform reports them.
class FontTable {
public:
    virtual ~FontTable() = default;
    // Every installed family that draws text (no symbol fonts), in the platform's order of preference.
    virtual const std::vector<std::string>& families() = 0;
    // The coverage of the family of that name; null when no such family is installed.
    virtual const Coverage* coverage(std::string_view family) = 0;
};

// The faces the program's Chinese texts are written for, tried before any other installed family.
inline constexpr std::string_view chinese_faces[] = {"宋体", "黑体", "SimSun", "SimHei", "Microsoft YaHei"};

// The characters of a UTF-8 text that need a glyph (no spaces or control characters); a byte that is
// not UTF-8 stands for U+FFFD.
std::u32string glyph_characters(std::string_view text);

struct Choice {
    std::string family;
    bool covers_text = false;  // false when no installed family has glyphs for all of the text
};

// The family that draws `text`: the requested one when it covers the text, else the first of the
// caller's fallback face, the Chinese faces and the installed families that does. When none covers all
// of it, the installed one that lacks the fewest characters, in that order; with nothing installed, the
// requested name. A text with no character that needs a glyph keeps the requested family.
Choice choose_family(FontTable& installed, std::string_view requested, std::string_view text,
                     std::string_view fallback_face = {});

// The choices made, remembered per requested family, fallback face and the scripts of the text, so
// that painting a text costs a look-up and a check of its characters against one family's coverage.
class FontChooser {
public:
    explicit FontChooser(FontTable& installed) : installed_(installed) {}

    std::string family_for(std::string_view requested, std::string_view text, std::string_view fallback_face = {});

private:
    FontTable& installed_;
    std::unordered_map<std::string, Choice> choices_;
};

}  // namespace font_choice
