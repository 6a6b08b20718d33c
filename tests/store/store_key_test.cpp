// The store key's own PBKDF2 gives what the system's PBKDF2 gives, for short, empty and long
// passwords and few and many rounds, and the published vector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store/store_key.h"

namespace {

// Opens SHA-256 in HMAC mode, as both PBKDF2 routines take it. The handle stays null if opening
// fails, which the first test asserts.
struct Provider {
    Provider() { BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG); }
    ~Provider() {
        if (handle) BCryptCloseAlgorithmProvider(handle, 0);
    }
    BCRYPT_ALG_HANDLE handle = nullptr;
};

// Views the string's bytes, embedded NULs included, without copying them.
std::span<const uint8_t> bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Copies the password and salt because the API takes non-const pointers. On failure EXPECT_TRUE
// records it, and the returned zeroed key also fails the comparison.
StoreKeyBytes system_pbkdf2(BCRYPT_ALG_HANDLE alg, const std::string& password, const std::string& salt, uint64_t rounds) {
    StoreKeyBytes key{};
    std::string p = password, s = salt;
    EXPECT_TRUE(BCRYPT_SUCCESS(BCryptDeriveKeyPBKDF2(alg, reinterpret_cast<PUCHAR>(p.data()), static_cast<ULONG>(p.size()),
                                                     reinterpret_cast<PUCHAR>(s.data()), static_cast<ULONG>(s.size()), rounds,
                                                     key.data(), static_cast<ULONG>(key.size()), 0)));
    return key;
}

struct Case {
    std::string password, salt;
    uint64_t rounds;
};

TEST(StoreKey, SameAsTheSystemsPbkdf2) {
    Provider alg;
    ASSERT_NE(alg.handle, nullptr);
    // The salt holds a zero byte, so its length is given explicitly.
    const std::string salt16("\x01\x9f\x00\x33\xfe\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0", 16);
    const std::vector<Case> cases = {
        {"lanxi", salt16, 1},
        {"lanxi", salt16, 2},
        {"澜汐音效", salt16, 1000},
        {std::string(100, 'k'), salt16, 3},  // longer than a block: hashed first
        {"x", "", 5},
        {"默认密码", salt16, 100000},  // the store's own count
    };
    for (const Case& c : cases) {
        // The trace takes the first 8 bytes as a label only. That can cut a multibyte character
        // short.
        SCOPED_TRACE(c.password.substr(0, 8) + " rounds " + std::to_string(c.rounds));
        const auto ours = derive_store_key_bytes(alg.handle, bytes(c.password), bytes(c.salt), c.rounds);
        ASSERT_TRUE(ours.has_value());
        EXPECT_EQ(*ours, system_pbkdf2(alg.handle, c.password, c.salt, c.rounds));
    }
}

TEST(StoreKey, PublishedVector) {
    Provider alg;
    // PBKDF2-HMAC-SHA256, P = "passwd", S = "salt", c = 1: its first 32 bytes.
    const StoreKeyBytes expected = {0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f, 0xec, 0x16, 0x91, 0xc2, 0x25, 0x44, 0xb6, 0x05,
                                    0xf9, 0x41, 0x85, 0x21, 0x6d, 0xde, 0x04, 0x65, 0xe6, 0x8b, 0x9d, 0x57, 0xc2, 0x0d, 0xac, 0xbc};
    const auto ours = derive_store_key_bytes(alg.handle, bytes("passwd"), bytes("salt"), 1);
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(*ours, expected);
}

// Zero rounds gives no key at all, not a result.
TEST(StoreKey, NoRoundsIsRefused) {
    Provider alg;
    EXPECT_FALSE(derive_store_key_bytes(alg.handle, bytes("p"), bytes("s"), 0).has_value());
}

}  // namespace
