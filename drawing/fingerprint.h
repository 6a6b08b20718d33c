#pragma once
// Fingerprints of content: the key every picture cache of the skins is looked up by.
#include <windows.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace drawing {

// The 32-bit pixels of the DIB section selected into a memory DC, which must be top-down, as the
// skins make theirs (GetObject reports every section's height as positive, so the order of its rows
// cannot be asked); empty when the DC holds no 32-bit section.
struct DibPixels {
    const std::uint32_t* bits = nullptr;
    int width = 0, height = 0;
    explicit operator bool() const { return bits != nullptr; }
    const std::uint32_t* row(int y) const { return bits + static_cast<size_t>(y) * static_cast<size_t>(width); }
    // Whether `area` is a non-empty rectangle inside the pixels.
    bool contains(const RECT& area) const {
        return bits && area.left >= 0 && area.top >= 0 && area.right <= width && area.bottom <= height &&
               area.left < area.right && area.top < area.bottom;
    }
};
DibPixels dib_pixels(HDC dc);

// A 64-bit fingerprint built from the values fed to it, in order: the one key of every cache of
// drawn or decoded pictures (faces, frame layers, decoded pictures), always made from content, never
// from where the content lies in memory.
class Fingerprint {
public:
    Fingerprint& add_bytes(const void* data, size_t size);
    Fingerprint& add(std::span<const std::uint8_t> bytes) { return add_bytes(bytes.data(), bytes.size()).add_value(bytes.size()); }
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

}  // namespace drawing
