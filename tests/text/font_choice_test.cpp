/*
 * Checks how font_choice picks a family that can draw a given text. A fake FontTable lists
 * installed families, each with hand-made code-point coverage. Parameterised cases pass the
 * requested family, the text and a caller's face to choose_family, and compare the family and
 * whether it covers the text. The FontChooser tests count coverage lookups to show that a decision
 * is reused for later texts and made again when a remembered family lacks a character.
 */
#include "core/text/font_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

using namespace font_choice;

namespace {

// Ranges are inclusive code-point pairs. The single-point range below covers exactly one Han
// character.
const Coverage latin_only({{0x20, 0x7E}, {0xA0, 0x24F}});
const Coverage latin_and_chinese({{0x20, 0x7E}, {0xA0, 0x24F}, {0x3000, 0x303F}, {0x4E00, 0x9FFF}, {0xFF00, 0xFFEF}});
// Covers one character of "音效", so it lacks fewer of that text than a family with no Chinese.
const Coverage one_han({{0x20, 0x7E}, {0x97F3, 0x97F3}});  // ASCII and "音"

using Fonts = std::vector<std::pair<std::string, Coverage>>;

// Installed families in the platform's order; names match whatever their case, as GDI's do. Counts
// how often a family's coverage is asked for.
class FixedTable : public FontTable {
public:
    // Names are kept in their own vector because families() returns a reference that must outlive
    // the call.
    explicit FixedTable(Fonts fonts) : fonts_(std::move(fonts)) {
        for (const auto& f : fonts_) names_.push_back(f.first);
    }
    const std::vector<std::string>& families() override { return names_; }
    const Coverage* coverage(std::string_view family) override {
        // Every lookup is counted, misses included.
        ++coverage_reads;
        // Lowers ASCII letters only, so non-ASCII names must match byte for byte.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        for (const auto& [name, coverage] : fonts_)
            if (std::equal(name.begin(), name.end(), family.begin(), family.end(),
                           [&](char x, char y) { return lower(x) == lower(y); }))
                return &coverage;
        // An unknown family has no coverage, as with a font that is not installed.
        return nullptr;
    }
    int coverage_reads = 0;

private:
    Fonts fonts_;
    std::vector<std::string> names_;
};

// A desktop's Wine with fonts-wine and fonts-liberation and a CJK font: Latin-only families first.
const Fonts desktop = {{"Tahoma", latin_only}, {"Liberation Sans", latin_only}, {"文泉驿微米黑", latin_and_chinese}};

struct ChoiceCase {
    const char* what;
    Fonts installed;
    const char* requested;
    const char* text;
    const char* fallback_face;
    const char* expected;
    // Whether the chosen family draws every glyph character of the text.
    bool covers_text;
};

class FontChoiceCases : public testing::TestWithParam<ChoiceCase> {};

TEST_P(FontChoiceCases, ChooseTheFamilyThatDrawsTheText) {
    const ChoiceCase& c = GetParam();
    FixedTable table(c.installed);
    const Choice choice = choose_family(table, c.requested, c.text, c.fallback_face);
    EXPECT_EQ(choice.family, c.expected);
    EXPECT_EQ(choice.covers_text, c.covers_text);
}

INSTANTIATE_TEST_SUITE_P(
    InstalledFonts, FontChoiceCases,
    testing::Values(
        ChoiceCase{"latin text keeps its latin-only family", desktop, "Tahoma", "Out: default", "", "Tahoma", true},
        ChoiceCase{"names match whatever their case", desktop, "TAHOMA", "M C", "", "TAHOMA", true},
        ChoiceCase{"chinese text leaves a latin-only family", desktop, "Tahoma", "澜汐音效软件", "", "文泉驿微米黑", true},
        ChoiceCase{"a mixed text needs every character", desktop, "Liberation Sans", "音量 50%", "", "文泉驿微米黑", true},
        ChoiceCase{"full-width punctuation counts", desktop, "Tahoma", "通道选择：", "", "文泉驿微米黑", true},
        ChoiceCase{"a made-up family falls back to latin", desktop, "No Such Family 7Q", "Out: default", "", "Tahoma", true},
        ChoiceCase{"a made-up family falls back to chinese", desktop, "No Such Family 7Q", "继续", "", "文泉驿微米黑",
                   true},
        ChoiceCase{"the named chinese faces come before others",
                   {{"Tahoma", latin_only}, {"Noto Sans CJK SC", latin_and_chinese}, {"黑体", latin_and_chinese}},
                   "Tahoma", "停止", "", "黑体", true},
        ChoiceCase{"the caller's face comes before the named ones",
                   {{"宋体", latin_and_chinese}, {"Control Face", latin_and_chinese}}, "Tahoma", "停止", "Control Face",
                   "Control Face", true},
        ChoiceCase{"a caller's face without the glyphs is passed over",
                   {{"Tahoma", latin_only}, {"宋体", latin_and_chinese}}, "No Such Family 7Q", "停止", "Tahoma", "宋体",
                   true},
        ChoiceCase{"nothing covers: the family lacking fewest", {{"Tahoma", latin_only}, {"One Han", one_han}},
                   "Tahoma", "音效", "", "One Han", false},
        ChoiceCase{"nothing covers: an installed family rather than a missing one", {{"Tahoma", latin_only}}, "宋体",
                   "音效", "", "Tahoma", false},
        ChoiceCase{"nothing installed: the requested name", {}, "宋体", "音效", "", "宋体", false},
        ChoiceCase{"a blank text keeps even a missing family", desktop, "宋体", " \t\r\n", "", "宋体", true},
        ChoiceCase{"bytes that are not UTF-8 cost no crash", {{"Tahoma", latin_only}}, "Tahoma", "\xff\xfe\xe9",
                   "", "Tahoma", false}),
    [](const testing::TestParamInfo<ChoiceCase>& param_info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'.
        std::string name;
        for (const char* p = param_info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(FontChoice, GlyphCharactersLeaveOutSpacesAndControls) {
    // The spaces and the CR LF are dropped. The full-width colon is a glyph and stays.
    EXPECT_EQ(glyph_characters("音  量：\r\n"), U"音量：");
    EXPECT_EQ(glyph_characters("a\xff" "b"), U"a\uFFFDb");
}

TEST(FontChoice, CoverageMergesItsRanges) {
    // The ranges are unsorted. {0x7F, 0x80} adjoins {0x20, 0x7E}, and {0x30, 0x40} lies inside it.
    // Together they cover 0x20 to 0x80, so 0x80 is covered and 0x81 is not.
    const Coverage coverage({{0x4E00, 0x9FFF}, {0x20, 0x7E}, {0x7F, 0x80}, {0x30, 0x40}});
    EXPECT_TRUE(coverage.covers(0x20));
    EXPECT_TRUE(coverage.covers(0x80));
    EXPECT_FALSE(coverage.covers(0x81));
    EXPECT_TRUE(coverage.covers(0x97F3));
    EXPECT_FALSE(coverage.covers(0x1F));
    // 'a' and "音" are covered and U+3000 is not, so 1.
    EXPECT_EQ(coverage.missing(U"a音\u3000"), 1u);
}

TEST(FontChooser, DecidesOncePerFamilyAndScript) {
    FixedTable table(desktop);
    FontChooser chooser(table);
    EXPECT_EQ(chooser.family_for("Tahoma", "主持音效"), "文泉驿微米黑");
    // A snapshot of the count, so later decisions are measured against it alone.
    const int reads_for_the_first_decision = table.coverage_reads;
    // Later Chinese texts in Tahoma check the remembered family only.
    for (const char* text : {"搞笑音效", "停用快捷键", "生活类音效"}) EXPECT_EQ(chooser.family_for("Tahoma", text), "文泉驿微米黑");
    // At most one coverage read for each of the three later texts.
    EXPECT_LE(table.coverage_reads - reads_for_the_first_decision, 3);
    // Latin text in the same family is another script, and keeps it.
    EXPECT_EQ(chooser.family_for("Tahoma", "Out: default"), "Tahoma");
    EXPECT_EQ(chooser.family_for("Tahoma", "M C"), "Tahoma");
}

TEST(FontChooser, ATextTheRememberedFamilyLacksIsDecidedAnew) {
    FixedTable table({{"Tahoma", latin_only}, {"One Han", one_han}, {"宋体", latin_and_chinese}});
    FontChooser chooser(table);
    EXPECT_EQ(chooser.family_for("One Han", "音"), "One Han");
    // "效" is outside the remembered family's coverage, so the choice is made again and lands on
    // the family that covers the CJK block.
    EXPECT_EQ(chooser.family_for("One Han", "效"), "宋体");
}

}  // namespace
