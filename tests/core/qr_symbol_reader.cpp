#include "qr_symbol_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/qr/qr_blocks.h"
#include "core/qr/qr_format.h"
#include "core/qr/qr_matrix.h"
#include "core/qr/reed_solomon.h"

namespace {

struct Module {
    int x, y;
};

// Where bit i (0 the last bit) of a copy of the format information lies.
std::array<Module, 15> format_positions(int size, int copy) {
    std::array<Module, 15> at{};
    constexpr std::array<int, 8> near_column = {0, 1, 2, 3, 4, 5, 7, 8};  // rows, skipping the timing row
    constexpr std::array<int, 7> near_row = {7, 5, 4, 3, 2, 1, 0};        // columns, skipping the timing column
    for (size_t i = 0; i < 15; ++i) {
        const int n = static_cast<int>(i);
        if (copy == 0)
            at[i] = i < 8 ? Module{8, near_column[i]} : Module{near_row[i - 8], 8};
        else
            at[i] = i < 8 ? Module{size - 1 - n, 8} : Module{8, size - 15 + n};
    }
    return at;
}

// The data modules in placement order: two columns at a time from the right, up first, then down.
std::vector<Module> data_module_order(const QrMatrix& functions) {
    std::vector<Module> order;
    const int size = functions.size();
    bool up = true;
    for (int column = size - 1; column > 0; column -= 2) {
        if (column == 6) --column;
        for (int k = 0; k < size; ++k) {
            const int y = up ? size - 1 - k : k;
            for (const int x : {column, column - 1})
                if (!functions.is_function(x, y)) order.push_back({x, y});
        }
        up = !up;
    }
    return order;
}

class BitReader {
public:
    explicit BitReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    std::optional<uint32_t> read(int bits) {
        uint32_t value = 0;
        for (int i = 0; i < bits; ++i, ++position_) {
            if (position_ / 8 >= bytes_.size()) return std::nullopt;
            value = value << 1 | ((bytes_[position_ / 8] >> (7 - position_ % 8)) & 1u);
        }
        return value;
    }

private:
    const std::vector<uint8_t>& bytes_;
    size_t position_ = 0;
};

// One segment: mode, count and characters, as a reader takes them.
std::optional<std::string> parse_segment(const std::vector<uint8_t>& data, int version) {
    static constexpr std::string_view alphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    const int range = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    BitReader reader(data);
    const std::optional<uint32_t> mode = reader.read(4);
    if (!mode) return std::nullopt;
    int count_bits = 0;
    switch (*mode) {
    case 1: count_bits = std::array{10, 12, 14}[static_cast<size_t>(range)]; break;
    case 2: count_bits = std::array{9, 11, 13}[static_cast<size_t>(range)]; break;
    case 4: count_bits = std::array{8, 16, 16}[static_cast<size_t>(range)]; break;
    default: return std::nullopt;
    }
    const std::optional<uint32_t> count = reader.read(count_bits);
    if (!count) return std::nullopt;
    std::string text;
    while (text.size() < *count) {
        const size_t left = *count - text.size();
        if (*mode == 4) {
            const std::optional<uint32_t> byte = reader.read(8);
            if (!byte) return std::nullopt;
            text.push_back(static_cast<char>(*byte));
        } else if (*mode == 1) {
            const int digits = static_cast<int>(std::min<size_t>(left, 3));
            const std::optional<uint32_t> value = reader.read(digits * 3 + 1);
            if (!value) return std::nullopt;
            const std::string group = std::to_string(*value);
            if (group.size() > static_cast<size_t>(digits)) return std::nullopt;
            text += std::string(static_cast<size_t>(digits) - group.size(), '0') + group;
        } else {
            const bool pair = left >= 2;
            const std::optional<uint32_t> value = reader.read(pair ? 11 : 6);
            if (!value || *value >= (pair ? 45u * 45u : 45u)) return std::nullopt;
            if (pair) text.push_back(alphanumeric[*value / 45]);
            text.push_back(alphanumeric[*value % 45]);
        }
    }
    return text;
}

}  // namespace

uint16_t read_format_bits(const QrCode& code, int copy) {
    uint16_t bits = 0;
    const std::array<Module, 15> at = format_positions(code.size(), copy);
    for (size_t i = 0; i < at.size(); ++i)
        if (code.dark(at[i].x, at[i].y)) bits = static_cast<uint16_t>(bits | 1u << i);
    return bits;
}

std::optional<ReadSymbol> read_symbol(const QrCode& code) {
    const uint16_t format = read_format_bits(code, 0);
    if (format != read_format_bits(code, 1)) return std::nullopt;
    std::optional<ReadSymbol> read;
    for (const QrErrorCorrection level : {QrErrorCorrection::low, QrErrorCorrection::medium, QrErrorCorrection::quartile,
                                          QrErrorCorrection::high})
        for (int mask = 0; mask < kQrMaskCount; ++mask)
            if (qr_format_bits(level, mask) == format) read = ReadSymbol{level, mask, {}, false, {}};
    if (!read) return std::nullopt;

    const QrMatrix functions(code.version());
    const std::vector<Module> order = data_module_order(functions);
    read->codewords.assign(order.size() / 8, 0);
    for (size_t bit = 0; bit < read->codewords.size() * 8; ++bit) {
        const Module m = order[bit];
        if (code.dark(m.x, m.y) != qr_mask_selects(read->mask, m.x, m.y))
            read->codewords[bit / 8] = static_cast<uint8_t>(read->codewords[bit / 8] | 0x80u >> (bit % 8));
    }

    // Undo the interleaving: the longer blocks are last and hold one more data codeword.
    const QrBlockLayout layout = qr_block_layout(code.version(), read->level);
    const size_t blocks = static_cast<size_t>(layout.blocks);
    const size_t long_blocks = static_cast<size_t>(layout.total_codewords % layout.blocks);
    const size_t short_data = static_cast<size_t>(layout.data_codewords()) / blocks;
    std::vector<std::vector<uint8_t>> data(blocks), check(blocks);
    size_t next = 0;
    for (size_t i = 0; i <= short_data; ++i)
        for (size_t b = 0; b < blocks; ++b)
            if (i < short_data || b >= blocks - long_blocks) data[b].push_back(read->codewords.at(next++));
    for (size_t i = 0; i < static_cast<size_t>(layout.check_codewords_per_block); ++i)
        for (size_t b = 0; b < blocks; ++b) check[b].push_back(read->codewords.at(next++));

    read->checks_hold = true;
    std::vector<uint8_t> all_data;
    for (size_t b = 0; b < blocks; ++b) {
        read->checks_hold = read->checks_hold && reed_solomon_remainder(data[b], layout.check_codewords_per_block) == check[b];
        all_data.insert(all_data.end(), data[b].begin(), data[b].end());
    }
    read->text = parse_segment(all_data, code.version());
    return read;
}

std::vector<uint8_t> remasked_modules(const QrCode& code, int mask) {
    const QrMatrix functions(code.version());
    const int size = code.size();
    std::vector<uint8_t> modules;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool dark = code.dark(x, y);
            if (!functions.is_function(x, y) && qr_mask_selects(code.mask(), x, y) != qr_mask_selects(mask, x, y)) dark = !dark;
            modules.push_back(dark ? 1 : 0);
        }
    const uint16_t format = qr_format_bits(code.level(), mask);
    for (int copy = 0; copy < 2; ++copy) {
        const std::array<Module, 15> at = format_positions(size, copy);
        for (size_t i = 0; i < at.size(); ++i)
            modules[static_cast<size_t>(at[i].y * size + at[i].x)] = static_cast<uint8_t>((format >> i) & 1u);
    }
    return modules;
}
