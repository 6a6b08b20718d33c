#pragma once
// Pixels kept in memory for drawing again: a picture of at most 256 colours (a GIF frame) as one byte
// a pixel and a table of its colours, a quarter of its 32-bit size; one with more colours whole.
#include <cstddef>
#include <cstdint>
#include <vector>

class IndexedPixels {
public:
    // Keeps `height` rows of `width` pixels; a row starts `stride` pixels after the one before.
    void keep(const uint32_t* rows, int width, int height, std::ptrdiff_t stride);
    // Writes the kept pixels back, into rows `stride` pixels apart.
    void restore(uint32_t* rows, std::ptrdiff_t stride) const;

    bool empty() const { return width_ == 0; }
    // The memory the pixels hold.
    std::size_t bytes() const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> colours_;
    std::vector<uint8_t> indices_;
    std::vector<uint32_t> whole_;  // when there are more colours than a byte numbers
};
