#pragma once
// ID3 tags around MP3 audio: their extents, so the frame scanner skips them, and their bytes, so
// a caller can read them.
#include <cstddef>
#include <cstdint>
#include <span>

constexpr size_t kId3v1Size = 128;

// Bytes taken by the ID3v2 tags at the start of `bytes` (there may be several in a row, each with
// an optional footer); 0 when there is none.
uint64_t id3v2_size(std::span<const uint8_t> bytes);

// True when the last 128 bytes of a file are an ID3v1 tag ("TAG" ...). `tail` ends where the file
// ends.
bool is_id3v1(std::span<const uint8_t> tail);

// Bytes of an APEv2 tag that ends where `tail` ends (footer "APETAGEX"), header included; 0 when
// there is none.
uint64_t apev2_size(std::span<const uint8_t> tail);
