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

// What a store may hold once decoded: every slot with a long title and a long file name. A record
// counts its allowance (its fields in memory) and the bytes of its texts, so the memory a store takes
// is bounded whatever mix of records its bytes hold. Larger records are refused, never written.
inline constexpr size_t max_store_slots = 142;
inline constexpr size_t long_text_bytes = 4096;  // UTF-8
inline constexpr size_t record_memory_allowance = 256;
inline constexpr size_t max_decoded_records_size = max_store_slots * (record_memory_allowance + 2 * long_text_bytes);
// A record's encoding (at most nine bytes a number) never exceeds its allowance and texts.
inline constexpr size_t max_encoded_records_size = max_decoded_records_size;

// nullopt when the records' decoded size would exceed max_decoded_records_size.
std::optional<std::vector<uint8_t>> encode_records(const std::vector<EffectRecord>& records);
// nullopt for anything that is not exactly one well-formed encoding.
std::optional<std::vector<EffectRecord>> decode_records(std::span<const uint8_t> bytes);
