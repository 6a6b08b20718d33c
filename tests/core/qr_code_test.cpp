// QR code symbols: each stage against the standard's worked example and tables, the version chosen at
// the capacity boundaries, and whole symbols read back by the test's own reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/qr/qr_blocks.h"
#include "core/qr/qr_code.h"
#include "core/qr/qr_format.h"
#include "core/qr/qr_matrix.h"
#include "core/qr/qr_penalty.h"
#include "core/qr/qr_segment.h"
#include "core/qr/reed_solomon.h"
#include "qr_symbol_reader.h"

namespace {

using Level = QrErrorCorrection;
constexpr Level kLevels[] = {Level::low, Level::medium, Level::quartile, Level::high};

// Codewords written as the standard prints them: eight binary digits each, separated by spaces.
std::vector<uint8_t> codewords(std::string_view binary) {
    std::vector<uint8_t> result;
    for (size_t i = 0; i < binary.size(); ++i) {
        if (binary[i] == ' ') continue;
        result.push_back(static_cast<uint8_t>(std::stoi(std::string(binary.substr(i, 8)), nullptr, 2)));
        i += 7;
    }
    return result;
}

// "01234567" at level M: version 1, numeric mode.
const std::vector<uint8_t> kExampleData = codewords(
    "00010000 00100000 00001100 01010110 01100001 10000000 11101100 00010001 "
    "11101100 00010001 11101100 00010001 11101100 00010001 11101100 00010001");
const std::vector<uint8_t> kExampleCheck = codewords(
    "10100101 00100100 11010100 11000001 11101101 00110110 11000111 10000111 00101100 01010101");

TEST(ReedSolomonTest, GivesTheStandardsExampleCheckCodewords) {
    EXPECT_EQ(reed_solomon_remainder(kExampleData, 10), kExampleCheck);
}

// A block with its check codewords is a multiple of the generator: it vanishes at a^0 ... a^(n-1).
TEST(ReedSolomonTest, BlockVanishesAtEveryRootOfTheGenerator) {
    uint32_t seed = 12345;
    for (const int count : {7, 10, 13, 17, 18, 22, 24, 26, 28, 30}) {
        std::vector<uint8_t> block;
        for (int i = 0; i < 15 + count; ++i) {
            seed = seed * 1103515245u + 12345u;
            block.push_back(static_cast<uint8_t>(seed >> 16));
        }
        const std::vector<uint8_t> check = reed_solomon_remainder(block, count);
        ASSERT_EQ(check.size(), static_cast<size_t>(count));
        block.insert(block.end(), check.begin(), check.end());
        uint8_t root = 1;
        for (int i = 0; i < count; ++i) {
            uint8_t value = 0;  // Horner's rule, highest power first
            for (const uint8_t c : block) value = static_cast<uint8_t>(gf256_multiply(value, root) ^ c);
            EXPECT_EQ(value, 0) << count << " check codewords, root a^" << i;
            root = gf256_multiply(root, 2);
        }
    }
}

TEST(QrSegmentTest, GivesTheStandardsExampleDataCodewords) {
    ASSERT_EQ(qr_densest_mode("01234567"), QrMode::numeric);
    EXPECT_EQ(qr_data_codewords("01234567", QrMode::numeric, 1, 16), kExampleData);
}

TEST(QrSegmentTest, PicksTheDensestModeThatHoldsEveryCharacter) {
    const struct {
        std::string_view text;
        QrMode mode;
    } cases[] = {
        {"", QrMode::numeric},           {"0123456789", QrMode::numeric},
        {"HELLO WORLD", QrMode::alphanumeric}, {"HTTP://A.B/$%*+-:", QrMode::alphanumeric},
        {"Hello", QrMode::bytes},          {"12 3", QrMode::alphanumeric},
        {"http://192.168.1.20:8731/", QrMode::bytes}, {std::string_view("1\0" "2", 3), QrMode::bytes},
        {"澜汐", QrMode::bytes},
    };
    for (const auto& c : cases) EXPECT_EQ(qr_densest_mode(c.text), c.mode) << c.text;
}

TEST(QrFormatTest, EveryLevelAndMaskGivesItsFormatBits) {
    // By level (L, M, Q, H), masks 0-7.
    const std::string_view table[4][8] = {
        {"111011111000100", "111001011110011", "111110110101010", "111100010011101",
         "110011000101111", "110001100011000", "110110001000001", "110100101110110"},
        {"101010000010010", "101000100100101", "101111001111100", "101101101001011",
         "100010111111001", "100000011001110", "100111110010111", "100101010100000"},
        {"011010101011111", "011000001101000", "011111100110001", "011101000000110",
         "010010010110100", "010000110000011", "010111011011010", "010101111101101"},
        {"001011010001001", "001001110111110", "001110011100111", "001100111010000",
         "000011101100010", "000001001010101", "000110100001100", "000100000111011"},
    };
    for (size_t level = 0; level < 4; ++level)
        for (int mask = 0; mask < kQrMaskCount; ++mask)
            EXPECT_EQ(qr_format_bits(kLevels[level], mask), std::stoi(std::string(table[level][mask]), nullptr, 2))
                << "level " << level << " mask " << mask;
}

TEST(QrFormatTest, VersionInformation) {
    EXPECT_EQ(qr_version_bits(7), std::stoi("000111110010010100", nullptr, 2));
    const struct {
        int version;
        uint32_t bits;
    } cases[] = {{7, 0x07C94}, {8, 0x085BC}, {9, 0x09A99}, {10, 0x0A4D3}, {16, 0x10B78},
                 {24, 0x18EC4}, {32, 0x209D5}, {39, 0x27541}, {40, 0x28C69}};
    for (const auto& c : cases) EXPECT_EQ(qr_version_bits(c.version), c.bits) << "version " << c.version;
}

// The codewords a version holds and the remainder bits left over: a count of every function pattern
// (finders, separators, timing, alignment, format and version areas) against the standard's totals.
TEST(QrBlocksTest, EveryVersionHoldsItsCodewordsAndRemainderBits) {
    const int totals[kQrMaxVersion + 1] = {
        0,    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,
        581,  655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828,
        1921, 2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};
    for (int version = kQrMinVersion; version <= kQrMaxVersion; ++version) {
        const int remainder = version == 1 ? 0 : version <= 6 ? 7 : version <= 13 ? 0 : version <= 20 ? 3
                            : version <= 27 ? 4 : version <= 34 ? 3 : 0;
        EXPECT_EQ(qr_data_modules(version), totals[version] * 8 + remainder) << "version " << version;
        for (const Level level : kLevels) {
            const QrBlockLayout layout = qr_block_layout(version, level);
            EXPECT_EQ(layout.total_codewords, totals[version]);
            EXPECT_GT(layout.data_codewords(), layout.blocks) << "version " << version;
        }
    }
}

TEST(QrBlocksTest, DataCodewordsOfKnownVersions) {
    const struct {
        int version;
        Level level;
        int data;
    } cases[] = {{1, Level::low, 19},       {1, Level::medium, 16},  {1, Level::quartile, 13}, {1, Level::high, 9},
                 {5, Level::quartile, 62},  {10, Level::medium, 216}, {40, Level::low, 2956},  {40, Level::high, 1276}};
    for (const auto& c : cases)
        EXPECT_EQ(qr_block_layout(c.version, c.level).data_codewords(), c.data) << c.version << "-" << static_cast<int>(c.level);
}

// At a version's capacity the text takes that version; one character more takes the next (nothing
// past version 40).
TEST(QrCodeTest, PicksTheSmallestVersionAtEachCapacityBoundary) {
    const struct {
        char character;  // 'a' byte, 'A' alphanumeric, '7' numeric
        int capacity, version;
        Level level;
    } cases[] = {
        {'a', 17, 1, Level::low},       {'a', 14, 1, Level::medium},   {'a', 11, 1, Level::quartile},
        {'a', 7, 1, Level::high},       {'a', 230, 9, Level::low},     {'a', 213, 10, Level::medium},
        {'a', 2953, 40, Level::low},    {'a', 1273, 40, Level::high},  {'7', 34, 1, Level::medium},
        {'7', 7089, 40, Level::low},    {'A', 16, 1, Level::quartile}, {'A', 4296, 40, Level::low},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacity << " x '" << c.character << "' at level " << static_cast<int>(c.level));
        const QrCode at = encode_qr(std::string(static_cast<size_t>(c.capacity), c.character), c.level);
        EXPECT_EQ(at.version(), c.version);
        EXPECT_EQ(at.size(), qr_size_of_version(c.version));
        const QrCode past = encode_qr(std::string(static_cast<size_t>(c.capacity) + 1, c.character), c.level);
        EXPECT_EQ(past.version(), c.version == kQrMaxVersion ? 0 : c.version + 1);
        EXPECT_EQ(past.empty(), c.version == kQrMaxVersion);
    }
}

TEST(QrCodeTest, TooLongATextGivesAnEmptyCode) {
    const QrCode code = encode_qr(std::string(100000, 'x'), Level::low);
    EXPECT_TRUE(code.empty());
    EXPECT_EQ(code.size(), 0);
    EXPECT_FALSE(code.dark(0, 0));
}

TEST(QrCodeTest, StandardsExampleReadsBackItsCodewords) {
    const QrCode code = encode_qr("01234567", Level::medium);
    ASSERT_EQ(code.version(), 1);
    ASSERT_EQ(code.size(), 21);
    const std::optional<ReadSymbol> read = read_symbol(code);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->level, Level::medium);
    std::vector<uint8_t> expected = kExampleData;
    expected.insert(expected.end(), kExampleCheck.begin(), kExampleCheck.end());
    EXPECT_EQ(read->codewords, expected);
    EXPECT_EQ(read->text, "01234567");
}

std::string every_byte() {
    std::string text;
    for (int i = 0; i < 256; ++i) text.push_back(static_cast<char>(i));
    return text;
}

// Every symbol reads back: both format copies agree, every block's check codewords hold, the text is
// the one given, and its mask has the lowest penalty of the eight (the first of equals).
TEST(QrCodeTest, SymbolsReadBackAtEveryLevel) {
    const std::string texts[] = {
        "",
        "HELLO WORLD",
        "http://192.168.1.20:8731/?token=0123456789abcdef0123456789abcdef",
        "澜汐音效软件 远程控制",
        every_byte(),
        std::string(700, '9'),
        std::string(1500, 'Z'),
    };
    for (const std::string& text : texts)
        for (const Level level : kLevels) {
            SCOPED_TRACE(testing::Message() << text.size() << " bytes at level " << static_cast<int>(level));
            const QrCode code = encode_qr(text, level);
            ASSERT_FALSE(code.empty());
            EXPECT_EQ(code.level(), level);
            const std::optional<ReadSymbol> read = read_symbol(code);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->level, level);
            EXPECT_EQ(read->mask, code.mask());
            EXPECT_TRUE(read->checks_hold);
            EXPECT_EQ(read->text, text);
            for (int mask = 0; mask < kQrMaskCount; ++mask) {
                const int penalty = qr_penalty(remasked_modules(code, mask), code.size());
                const int chosen = qr_penalty(remasked_modules(code, code.mask()), code.size());
                if (mask < code.mask()) EXPECT_GT(penalty, chosen) << "mask " << mask;
                else EXPECT_GE(penalty, chosen) << "mask " << mask;
            }
        }
}

// Small grids whose penalty is counted by hand, rule by rule.
TEST(QrPenaltyTest, CountsEachRule) {
    constexpr int all_light_size = 21;
    const std::vector<uint8_t> all_light(all_light_size * all_light_size, 0);
    // 42 lines each one run of 21 (3 + 16); 20 x 20 blocks of 3; no dark modules: 50 % off, 10 steps.
    EXPECT_EQ(qr_penalty(all_light, all_light_size), 42 * 19 + 400 * 3 + 10 * 10);

    std::vector<uint8_t> checkerboard;
    for (int y = 0; y < all_light_size; ++y)
        for (int x = 0; x < all_light_size; ++x) checkerboard.push_back((x + y) % 2 == 0 ? 1 : 0);
    EXPECT_EQ(qr_penalty(checkerboard, all_light_size), 0);

    // 11 x 11, light but for a finder-like 1011101 at the start of the top row (or the left column).
    constexpr int size = 11;
    const std::string pattern = "10111010000";
    std::vector<uint8_t> row_pattern(size * size, 0), column_pattern(size * size, 0);
    for (size_t i = 0; i < pattern.size(); ++i) {
        row_pattern[i] = pattern[i] == '1';
        column_pattern[i * size] = pattern[i] == '1';
    }
    const int runs = 10 * 9      // the ten light lines along the pattern: runs of 11
                     + 5 * 8     // across it, the five lines under a dark module: light runs of 10
                     + 6 * 9;    // and the six under a light one: runs of 11
    const int finder_like = 40;  // once, though light lies on both sides
    const int blocks = (9 * 10 + 3) * 3;  // the light rows below, and the three light pairs at the end of the pattern
    const int balance = 9 * 10;           // 5 dark of 121: 45.9 % off half
    EXPECT_EQ(qr_penalty(row_pattern, size), runs + finder_like + blocks + balance);
    EXPECT_EQ(qr_penalty(column_pattern, size), runs + finder_like + blocks + balance);

    // With only three light modules on either side and dark beyond them, it is no finder.
    const std::string hemmed = "11000101110100011";
    constexpr int hemmed_size = 17;
    std::vector<uint8_t> hemmed_row(hemmed_size * hemmed_size, 0);
    for (size_t i = 0; i < hemmed.size(); ++i) hemmed_row[i] = hemmed[i] == '1';
    const int hemmed_runs = 16 * (3 + 12)     // the sixteen light rows
                            + 9 * (3 + 11)    // the columns under a dark module
                            + 8 * (3 + 12);   // and under a light one
    const int hemmed_blocks = (15 * 16 + 4) * 3;  // the light rows below; the pairs 2-3, 3-4, 12-13, 13-14 above them
    const int hemmed_balance = 9 * 10;            // 9 dark of 289: 46.9 % off half
    EXPECT_EQ(qr_penalty(hemmed_row, hemmed_size), hemmed_runs + hemmed_blocks + hemmed_balance);
}

// The top-left 6 x 6 modules each mask inverts (1), row by row: i the row, j the column.
TEST(QrMatrixTest, EachMaskInvertsItsPattern) {
    const std::string_view patterns[kQrMaskCount][6] = {
        {"101010", "010101", "101010", "010101", "101010", "010101"},  // (i + j) mod 2 = 0
        {"111111", "000000", "111111", "000000", "111111", "000000"},  // i mod 2 = 0
        {"100100", "100100", "100100", "100100", "100100", "100100"},  // j mod 3 = 0
        {"100100", "001001", "010010", "100100", "001001", "010010"},  // (i + j) mod 3 = 0
        {"111000", "111000", "000111", "000111", "111000", "111000"},  // (i div 2 + j div 3) mod 2 = 0
        {"111111", "100000", "100100", "101010", "100100", "100000"},  // ij mod 2 + ij mod 3 = 0
        {"111111", "111000", "110110", "101010", "101101", "100011"},  // (ij mod 2 + ij mod 3) mod 2 = 0
        {"101010", "000111", "100011", "010101", "111000", "011100"},  // ((i + j) mod 2 + ij mod 3) mod 2 = 0
    };
    for (int mask = 0; mask < kQrMaskCount; ++mask)
        for (int row = 0; row < 6; ++row) {
            std::string drawn;
            for (int column = 0; column < 6; ++column) drawn += qr_mask_selects(mask, column, row) ? '1' : '0';
            EXPECT_EQ(drawn, patterns[mask][row]) << "mask " << mask << " row " << row;
        }
}

TEST(QrMatrixTest, AlignmentPositionsRunFromSixToTheFarSide) {
    for (int version = 2; version <= kQrMaxVersion; ++version) {
        const std::span<const uint8_t> positions = qr_alignment_positions(version);
        ASSERT_EQ(positions.size(), static_cast<size_t>(version / 7 + 2)) << "version " << version;
        EXPECT_EQ(positions.front(), 6);
        EXPECT_EQ(positions.back(), qr_size_of_version(version) - 7) << "version " << version;
        // Even steps, equal but for the first from 6.
        for (size_t i = 2; i < positions.size(); ++i) {
            EXPECT_EQ(positions[i] - positions[i - 1], positions.back() - positions[positions.size() - 2]);
            EXPECT_EQ((positions[i] - positions[i - 1]) % 2, 0);
        }
    }
    EXPECT_TRUE(qr_alignment_positions(1).empty());
}

}  // namespace
