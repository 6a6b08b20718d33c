#pragma once
// The enciphered form of a store file: AES-256-GCM under a key derived with PBKDF2-HMAC-SHA256 from
// the password and the file's own random salt. Layout: 8-byte magic, 16-byte salt, 12-byte nonce,
// ciphertext, 16-byte tag; the magic, salt and nonce are authenticated along with the ciphertext.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

using StoreSalt = std::array<uint8_t, 16>;

// The header (magic, salt, nonce) and the overhead of enciphering (header and tag).
inline constexpr size_t sealed_store_header_size = 8 + 16 + 12;
inline constexpr size_t sealed_store_overhead = sealed_store_header_size + 16;

std::optional<StoreSalt> new_store_salt();
// Enciphers under a fresh nonce. Keys are derived once per password and salt and kept for the run.
std::optional<std::vector<uint8_t>> seal_store(std::span<const uint8_t> plain, const std::string& password,
                                               const StoreSalt& salt);

struct UnsealedStore {
    StoreSalt salt;
    std::vector<uint8_t> plain;
};
// nullopt for a wrong password and for any file that is not exactly as sealed.
std::optional<UnsealedStore> unseal_store(std::span<const uint8_t> file, const std::string& password);

// Derives and keeps the key of the store file at `path` (its salt is in the file's header), so that a
// thread started early takes the slow derivation off the first open's way; the open waits for a
// derivation under way. A missing file or one that is not a sealed store is left alone: its open fails
// as it would have.
void derive_store_key(const std::wstring& path, const std::string& password);
