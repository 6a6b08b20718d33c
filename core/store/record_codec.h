#pragma once
// The records of the effect store as bytes (before enciphering). Little-endian throughout:
//   u32 record count, then per record: u8 flags (bit 0: marked deleted), six fields in order, each a
//   u8 kind (1 byte, 2 short, 3 int, 4 long, 5 float, 6 double, 7 text) and its value: the number in
//   its own width, or a u32 length and that many bytes of UTF-8 text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/store/effect_record.h"

// The largest encoding a store may have; larger records are refused, never written.
inline constexpr size_t max_encoded_records_size = 16u << 20;

// nullopt when the encoding would exceed max_encoded_records_size.
std::optional<std::vector<uint8_t>> encode_records(const std::vector<EffectRecord>& records);
// nullopt for anything that is not exactly one well-formed encoding.
std::optional<std::vector<EffectRecord>> decode_records(std::span<const uint8_t> bytes);
