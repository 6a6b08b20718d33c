#pragma once
// Finished pictures of a control or an item, remembered under a fingerprint of everything that
// decides them: the background pixels under them, their state, text, font and colours. GDI+ draws in
// software under Wine and a glossy face with its caption costs about a millisecond, while a repaint
// that finds its picture costs a copy. The pictures are plain pixels, so they hold no GDI object.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "drawing/fingerprint.h"

namespace drawing {

// A few finished pictures, the most recently used kept when a new one would exceed the capacity.
class FaceCache {
public:
    explicit FaceCache(size_t capacity = 4) : capacity_(capacity) {}

    bool holds(std::uint64_t key) const;
    // Copies the picture remembered under `key` to (x, y) of `target`; false when there is none.
    bool draw(std::uint64_t key, HDC target, int x, int y);
    // Remembers `area` of the DIB selected into `source` under `key`.
    void remember(std::uint64_t key, HDC source, const RECT& area);
    size_t size() const { return faces_.size(); }
    void clear() { faces_.clear(); }

private:
    struct Face {
        std::uint64_t key = 0;
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        std::uint64_t last_use = 0;
    };
    size_t capacity_;
    std::uint64_t uses_ = 0;
    std::vector<Face> faces_;
};

}  // namespace drawing
