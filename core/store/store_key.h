#pragma once
// The store key's derivation: PBKDF2-HMAC-SHA256 of one block, run over the system's HMAC state
// keyed once and copied for every round. That is two compressions a round, where the system's own
// PBKDF2 under Wine prepares the keyed state anew each round (four); its result is the same.
#include <windows.h>
#include <bcrypt.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr size_t store_key_size = 32;  // one SHA-256 block: AES-256's key
using StoreKeyBytes = std::array<uint8_t, store_key_size>;

// The first `store_key_size` bytes of PBKDF2 with HMAC-SHA256 (`hmac_sha256` is a SHA-256 provider
// opened with BCRYPT_ALG_HANDLE_HMAC_FLAG); nullopt when the system refuses a step.
std::optional<StoreKeyBytes> derive_store_key_bytes(BCRYPT_ALG_HANDLE hmac_sha256, std::span<const uint8_t> password,
                                                    std::span<const uint8_t> salt, uint64_t iterations);
