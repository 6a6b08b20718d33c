#include "core/qr/qr_blocks.h"

#include <array>
#include <cassert>
#include <cstddef>

#include "core/qr/qr_matrix.h"
#include "core/qr/reed_solomon.h"

namespace {

using VersionTable = std::array<uint8_t, kQrMaxVersion + 1>;  // by version; index 0 unused

// Check codewords per block, by level (L, M, Q, H) and version.
constexpr std::array<VersionTable, 4> kCheckCodewordsPerBlock = {{
    {0, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};

// Blocks, by level (L, M, Q, H) and version.
constexpr std::array<VersionTable, 4> kBlockCounts = {{
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

}  // namespace

QrBlockLayout qr_block_layout(int version, QrErrorCorrection level) {
    assert(version >= kQrMinVersion && version <= kQrMaxVersion);
    const auto row = static_cast<size_t>(level), column = static_cast<size_t>(version);
    return {kBlockCounts[row][column], kCheckCodewordsPerBlock[row][column], qr_data_modules(version) / 8};
}

std::vector<uint8_t> qr_interleaved_codewords(std::span<const uint8_t> data, const QrBlockLayout& layout) {
    assert(static_cast<int>(data.size()) == layout.data_codewords());
    const int short_block_data = layout.total_codewords / layout.blocks - layout.check_codewords_per_block;
    const int short_blocks = layout.blocks - layout.total_codewords % layout.blocks;

    std::vector<std::span<const uint8_t>> data_blocks;
    std::vector<std::vector<uint8_t>> check_blocks;
    size_t start = 0;
    for (int block = 0; block < layout.blocks; ++block) {
        const auto length = static_cast<size_t>(short_block_data + (block < short_blocks ? 0 : 1));
        data_blocks.push_back(data.subspan(start, length));
        check_blocks.push_back(reed_solomon_remainder(data_blocks.back(), layout.check_codewords_per_block));
        start += length;
    }

    std::vector<uint8_t> codewords;
    codewords.reserve(static_cast<size_t>(layout.total_codewords));
    for (size_t i = 0; i <= static_cast<size_t>(short_block_data); ++i)
        for (const std::span<const uint8_t>& block : data_blocks)
            if (i < block.size()) codewords.push_back(block[i]);
    for (size_t i = 0; i < static_cast<size_t>(layout.check_codewords_per_block); ++i)
        for (const std::vector<uint8_t>& block : check_blocks) codewords.push_back(block[i]);
    return codewords;
}
