#pragma once
// Finished pictures of a control or an item, remembered under a fingerprint of everything that
// decides them: the background pixels under them, their state, text, font and colours. GDI+ draws in
// software under Wine and a glossy face with its caption costs about a millisecond, while a repaint
// that finds its picture costs a copy. The pictures are plain pixels, so they hold no GDI object.
#include <windows.h>

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace drawing {

// The 32-bit pixels of the DIB section selected into a memory DC, which must be top-down, as the
// skins make theirs (GetObject reports every section's height as positive, so the order of its rows
// cannot be asked); empty when the DC holds no 32-bit section.
struct DibPixels {
    const std::uint32_t* bits = nullptr;
    int width = 0, height = 0;
    explicit operator bool() const { return bits != nullptr; }
    const std::uint32_t* row(int y) const { return bits + static_cast<size_t>(y) * static_cast<size_t>(width); }
};
DibPixels dib_pixels(HDC dc);

// A 64-bit fingerprint built from the values fed to it, in order.
class Fingerprint {
public:
    Fingerprint& add_bytes(const void* data, size_t size);
    Fingerprint& add(std::string_view text) { return add_bytes(text.data(), text.size()).add_value(text.size()); }
    template <typename T>
    Fingerprint& add_value(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return add_bytes(&value, sizeof value);
    }
    // The pixels of `area` of a DIB; nothing is added when `area` does not lie inside it.
    Fingerprint& add_pixels(const DibPixels& pixels, const RECT& area);
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0;
};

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
