/*
 * Compacts 32-bit pixels into a colour table plus one byte index per pixel, falling back to a raw
 * copy once a 257th colour appears. keep builds the table through a hash of the colours seen.
 * restore reads whichever of indices_ or whole_ was filled, and bytes sums what the two forms
 * hold.
 */
#include "drawing/indexed_pixels.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t max_colours = 256;
// An open-addressed table of the colours met, four times as many places as colours.
constexpr unsigned table_bits = 10;
// 1024 places for at most 256 colours keeps the table at most a quarter full, so probing always
// finds a free place.
constexpr std::size_t table_size = std::size_t{1} << table_bits;

// A multiplicative hash: the top table_bits bits of the 32-bit product, a place in 0..1023.
std::size_t place_of(uint32_t colour) { return (colour * 2654435761u) >> (32 - table_bits); }

}  // namespace

void IndexedPixels::keep(const uint32_t* rows, int width, int height, std::ptrdiff_t stride) {
    *this = IndexedPixels();
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::array<uint32_t, table_size> colour_at{};
    // int16_t holds -1 for a free place as well as the indices 0..255.
    std::array<int16_t, table_size> index_at;
    index_at.fill(-1);
    indices_.resize(count);
    for (int y = 0; y < height; ++y) {
        // stride counts pixels, not bytes, and may differ from width.
        const uint32_t* row = rows + y * stride;
        uint8_t* out = indices_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            // Linear probing from the hashed place, wrapping at the end, until the colour or a
            // free place is found.
            std::size_t place = place_of(row[x]);
            while (index_at[place] >= 0 && colour_at[place] != row[x]) place = (place + 1) % table_size;
            if (index_at[place] < 0) {
                // A new colour when 256 are already indexed: the palette is dropped and the rows
                // are copied as they are.
                if (colours_.size() == max_colours) {  // too many colours: kept whole
                    colours_.clear();
                    indices_.clear();
                    whole_.resize(count);
                    for (int r = 0; r < height; ++r)
                        std::memcpy(whole_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width),
                                    rows + r * stride, static_cast<std::size_t>(width) * sizeof(uint32_t));
                    return;
                }
                colour_at[place] = row[x];
                index_at[place] = static_cast<int16_t>(colours_.size());
                colours_.push_back(row[x]);
            }
            out[x] = static_cast<uint8_t>(index_at[place]);
        }
    }
}

void IndexedPixels::restore(uint32_t* rows, std::ptrdiff_t stride) const {
    const auto width = static_cast<std::size_t>(width_);
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = rows + y * stride;
        // A filled whole_ selects the raw form. The caller's rows must hold height_ rows of width_
        // pixels.
        if (!whole_.empty()) {
            std::memcpy(row, whole_.data() + static_cast<std::size_t>(y) * width, width * sizeof(uint32_t));
            continue;
        }
        const uint8_t* in = indices_.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) row[x] = colours_[in[x]];
    }
}

std::size_t IndexedPixels::bytes() const {
    // Counts the elements held, not reserved capacity: 100 by 100 pixels in 10 colours gives 40 +
    // 10000 bytes.
    return colours_.size() * sizeof(uint32_t) + indices_.size() + whole_.size() * sizeof(uint32_t);
}
