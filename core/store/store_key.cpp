/*
 * Computes the first block of PBKDF2-HMAC-SHA256. The password keys one HMAC state, and each round
 * duplicates that state and hashes only the round's input, so the key setup is never repeated. U1
 * is the HMAC of the salt followed by block number 1, each later U is the HMAC of the previous
 * one, and the key is the XOR of them all.
 */
#include "core/store/store_key.h"

#include "core/platform/unique_handle.h"

namespace {

struct HashTraits {
    using Handle = BCRYPT_HASH_HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { BCryptDestroyHash(h); }
};
using UniqueHash = UniqueHandle<HashTraits>;

PUCHAR bytes_of(std::span<const uint8_t> s) { return const_cast<PUCHAR>(s.data()); }
ULONG size_of(std::span<const uint8_t> s) { return static_cast<ULONG>(s.size()); }

// One HMAC of `parts` from a copy of the keyed state.
bool hmac_from(BCRYPT_HASH_HANDLE keyed, std::initializer_list<std::span<const uint8_t>> parts, StoreKeyBytes& out) {
    BCRYPT_HASH_HANDLE h = nullptr;
    if (!BCRYPT_SUCCESS(BCryptDuplicateHash(keyed, &h, nullptr, 0, 0))) return false;
    UniqueHash copy(h);
    for (std::span<const uint8_t> part : parts)
        if (!BCRYPT_SUCCESS(BCryptHashData(h, bytes_of(part), size_of(part), 0))) return false;
    return BCRYPT_SUCCESS(BCryptFinishHash(h, out.data(), static_cast<ULONG>(out.size()), 0));
}

}  // namespace

std::optional<StoreKeyBytes> derive_store_key_bytes(BCRYPT_ALG_HANDLE hmac_sha256, std::span<const uint8_t> password,
                                                    std::span<const uint8_t> salt, uint64_t iterations) {
    BCRYPT_HASH_HANDLE h = nullptr;
    if (iterations == 0 || !BCRYPT_SUCCESS(BCryptCreateHash(hmac_sha256, &h, nullptr, 0, bytes_of(password), size_of(password), 0)))
        return std::nullopt;
    UniqueHash keyed(h);
    constexpr uint8_t first_block[4] = {0, 0, 0, 1};  // the key is block 1 alone
    StoreKeyBytes round{}, key{};
    if (!hmac_from(keyed.get(), {salt, first_block}, round)) return std::nullopt;
    key = round;
    // With iterations 1 the key is U1; with 3 it is U1 ^ U2 ^ U3.
    for (uint64_t i = 1; i < iterations; ++i) {
        if (!hmac_from(keyed.get(), {round}, round)) return std::nullopt;
        for (size_t b = 0; b < key.size(); ++b) key[b] ^= round[b];
    }
    // Only the round value is wiped here; the caller receives the key and wipes its copy.
    SecureZeroMemory(round.data(), round.size());
    return key;
}
