/*
 * Seals and unseals the store file with AES-GCM through the system's CNG API. A process-wide pair
 * of providers is opened once. key_for turns a password and a salt into a key handle and keeps
 * recent ones, so seal_store, unseal_store and the early derive_store_key share the slow
 * derivation. seal_store writes the header, draws a nonce and encrypts into one buffer that ends
 * with the tag. unseal_store checks the size and magic, rebuilds the same header view and lets the
 * tag check reject any altered file.
 */
#include "core/store/store_cipher.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

#include "core/platform/unique_handle.h"
#include "core/store/store_key.h"

namespace {

constexpr uint8_t magic[8] = {'L', 'X', 'Y', 'X', 'E', 'D', 'B', 1};
constexpr size_t salt_size = 16;
constexpr size_t nonce_size = 12;
constexpr size_t tag_size = 16;
constexpr size_t header_size = sizeof(magic) + salt_size + nonce_size;
// Ties the local layout to the sizes the header publishes, so callers sizing buffers from
// sealed_store_overhead stay in step with what is written here.
static_assert(header_size == sealed_store_header_size && header_size + tag_size == sealed_store_overhead);
// The iteration count is an input of every derived key, so changing it would stop existing files
// from opening.
constexpr ULONGLONG kdf_iterations = 100000;
constexpr ULONG key_size = store_key_size;
// Keys of a handful of files are kept; a run normally uses one.
constexpr size_t kept_keys = 4;

struct ProviderTraits {
    using Handle = BCRYPT_ALG_HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { BCryptCloseAlgorithmProvider(h, 0); }
};
struct KeyTraits {
    using Handle = BCRYPT_KEY_HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { BCryptDestroyKey(h); }
};
using UniqueProvider = UniqueHandle<ProviderTraits>;
using UniqueKey = UniqueHandle<KeyTraits>;

// A failed open, or a failed switch of AES to GCM, leaves that handle empty, and key_for checks
// for this before deriving.
struct Providers {
    Providers() {
        BCRYPT_ALG_HANDLE h = nullptr;
        if (BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&h, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                       BCRYPT_ALG_HANDLE_HMAC_FLAG)))
            hmac.reset(h);
        h = nullptr;
        if (BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&h, BCRYPT_AES_ALGORITHM, nullptr, 0))) {
            aes.reset(h);
            // The chaining mode is set on the provider, so every key generated from it works in
            // GCM. The size passed includes the wide string's terminating null.
            if (!BCRYPT_SUCCESS(BCryptSetProperty(h, BCRYPT_CHAINING_MODE,
                                                  reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_GCM)),
                                                  sizeof(BCRYPT_CHAIN_MODE_GCM), 0)))
                aes.reset();
        }
    }
    UniqueProvider hmac;
    UniqueProvider aes;
};

Providers& providers() {
    // Opened on first use and closed at process exit.
    static Providers p;
    return p;
}

struct CachedKey {
    std::string password;
    StoreSalt salt;
    UniqueKey key;
};

// The derivation is deliberately slow; every later open and write of the same file reuses its key.
// One derivation at a time: a thread that asks for a key being derived waits for it. (A key handed
// out stays valid while no more than `kept_keys` others are derived, which a run does not do.)
BCRYPT_KEY_HANDLE key_for(const std::string& password, const StoreSalt& salt) {
    Providers& p = providers();  // first, so that the keys are destroyed before their provider closes
    // The oldest entry is at the front. Entries match on both salt and password, so files with
    // different salts get separate keys.
    static std::deque<CachedKey> cache;
    static std::mutex deriving;
    // The lock is held through the whole derivation. A second caller asking for the same key
    // waits, then finds it cached instead of deriving it again.
    std::lock_guard<std::mutex> hold(deriving);
    for (const CachedKey& k : cache)
        if (k.salt == salt && k.password == password) return k.key.get();
    if (!p.hmac || !p.aes) return nullptr;
    const std::span<const uint8_t> password_bytes(reinterpret_cast<const uint8_t*>(password.data()), password.size());
    StoreKeyBytes secret{};
    NTSTATUS status = 0;  // success
    // The local derivation is tried first. When it returns nullopt, the system's PBKDF2 runs on
    // the same password, salt and count and fills the same 32 bytes.
    if (auto derived = derive_store_key_bytes(p.hmac.get(), password_bytes, salt, kdf_iterations)) {
        secret = *derived;
        SecureZeroMemory(derived->data(), derived->size());
    } else {
        // A system that will not copy a keyed state still derives the same key its own way.
        status = BCryptDeriveKeyPBKDF2(p.hmac.get(), const_cast<PUCHAR>(password_bytes.data()), static_cast<ULONG>(password_bytes.size()),
                                       const_cast<PUCHAR>(salt.data()), static_cast<ULONG>(salt.size()), kdf_iterations,
                                       secret.data(), key_size, 0);
    }
    BCRYPT_KEY_HANDLE key = nullptr;
    if (BCRYPT_SUCCESS(status))
        status = BCryptGenerateSymmetricKey(p.aes.get(), &key, nullptr, 0, secret.data(), key_size, 0);
    // The raw key bytes are wiped whether or not the key handle was created.
    SecureZeroMemory(secret.data(), secret.size());
    if (!BCRYPT_SUCCESS(status)) return nullptr;
    // Once four keys are kept, the oldest is dropped, and UniqueKey destroys its handle.
    if (cache.size() == kept_keys) cache.pop_front();
    cache.push_back(CachedKey{password, salt, UniqueKey(key)});
    return key;
}

bool random_bytes(uint8_t* out, size_t size) {
    return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

// The nonce is the 12 bytes after the magic and salt. The whole 36-byte header is the
// authenticated data, so a change to the magic, salt or nonce fails the tag just as a changed
// ciphertext does.
BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO gcm_info(const uint8_t* header, uint8_t* tag) {
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
    BCRYPT_INIT_AUTH_MODE_INFO(info);
    info.pbNonce = const_cast<PUCHAR>(header + sizeof(magic) + salt_size);
    info.cbNonce = nonce_size;
    info.pbAuthData = const_cast<PUCHAR>(header);
    info.cbAuthData = header_size;
    info.pbTag = tag;
    info.cbTag = tag_size;
    return info;
}

}  // namespace

std::optional<StoreSalt> new_store_salt() {
    StoreSalt salt;
    if (!random_bytes(salt.data(), salt.size())) return std::nullopt;
    return salt;
}

std::optional<std::vector<uint8_t>> seal_store(std::span<const uint8_t> plain, const std::string& password,
                                               const StoreSalt& salt) {
    BCRYPT_KEY_HANDLE key = key_for(password, salt);
    // Empty plain text is refused. The upper bound keeps the whole file within 0x7fffffff bytes,
    // the same limit unseal_store accepts, and keeps the sizes passed as ULONG in range.
    if (!key || plain.empty() || plain.size() > 0x7fffffff - sealed_store_overhead) return std::nullopt;
    // GCM adds no padding, so the file is the 36-byte header, ciphertext as long as the plain
    // text, then the 16-byte tag. For example, 100 bytes of plain text make a 152-byte file.
    std::vector<uint8_t> file(sealed_store_overhead + plain.size());
    uint8_t* header = file.data();
    std::memcpy(header, magic, sizeof(magic));
    std::memcpy(header + sizeof(magic), salt.data(), salt_size);
    // Each seal draws a fresh nonce, because GCM must never use one nonce twice under the same
    // key, and the key stays the same for every save of a file.
    if (!random_bytes(header + sizeof(magic) + salt_size, nonce_size)) return std::nullopt;
    uint8_t* cipher = header + header_size;
    uint8_t* tag = cipher + plain.size();
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = gcm_info(header, tag);
    ULONG done = 0;
    // BCryptEncrypt writes the tag through info.pbTag into the last 16 bytes of the file buffer.
    if (!BCRYPT_SUCCESS(BCryptEncrypt(key, const_cast<PUCHAR>(plain.data()), static_cast<ULONG>(plain.size()), &info,
                                      nullptr, 0, cipher, static_cast<ULONG>(plain.size()), &done, 0)) ||
        done != plain.size())
        return std::nullopt;
    return file;
}

std::optional<UnsealedStore> unseal_store(std::span<const uint8_t> file, const std::string& password) {
    // Using <= rejects a file with no ciphertext, mirroring seal_store's refusal of empty plain
    // text.
    if (file.size() <= sealed_store_overhead || file.size() > 0x7fffffff ||
        !std::equal(std::begin(magic), std::end(magic), file.begin()))
        return std::nullopt;
    UnsealedStore store;
    // The salt in the header selects the key, so a caller needs only the password. The salt is
    // returned so that later saves can reseal under it.
    std::copy_n(file.begin() + sizeof(magic), salt_size, store.salt.begin());
    BCRYPT_KEY_HANDLE key = key_for(password, store.salt);
    if (!key) return std::nullopt;
    size_t cipher_size = file.size() - sealed_store_overhead;
    // The tag is copied out because gcm_info takes a writable tag pointer, while the file arrives
    // as a read-only span.
    std::vector<uint8_t> tag(file.end() - tag_size, file.end());
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = gcm_info(file.data(), tag.data());
    store.plain.resize(cipher_size);
    ULONG done = 0;
    // A wrong password, a changed byte anywhere or a cut file all fail the tag check here.
    if (!BCRYPT_SUCCESS(BCryptDecrypt(key, const_cast<PUCHAR>(file.data() + header_size),
                                      static_cast<ULONG>(cipher_size), &info, nullptr, 0, store.plain.data(),
                                      static_cast<ULONG>(cipher_size), &done, 0)) ||
        done != cipher_size)
        return std::nullopt;
    return store;
}

// Warms the key cache ahead of the first open. It reads only the header, passes its salt to
// key_for and drops the handle; any failure just returns.
void derive_store_key(const std::wstring& path, const std::string& password) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    uint8_t header[header_size];
    DWORD read = 0;
    if (!file || !ReadFile(file.get(), header, header_size, &read, nullptr) || read != header_size ||
        !std::equal(std::begin(magic), std::end(magic), header))
        return;
    StoreSalt salt;
    std::copy_n(header + sizeof(magic), salt_size, salt.begin());
    key_for(password, salt);
}
