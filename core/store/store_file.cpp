/*
 * Loads and saves a store file as a whole. load_store checks the size, reads the file, unseals it
 * with the password and decodes the records. save_store encodes, seals and writes durably. Both
 * functions, and file_stamp, produce a FileStamp (size plus first 36 bytes), so a caller can
 * compare the file on disk with the one it last read or wrote.
 */
#include "core/store/store_file.h"

#include <windows.h>

#include <algorithm>

#include "core/platform/file_io.h"
#include "core/platform/unique_handle.h"
#include "core/platform/durable_write.h"
#include "core/store/record_codec.h"

namespace {

// The largest file that a valid encoding can seal into; anything larger is rejected before it is
// read.
constexpr uint64_t max_store_file_size = max_encoded_records_size + sealed_store_overhead;

}  // namespace

FileStamp stamp_of(std::span<const uint8_t> file) {
    FileStamp stamp;
    stamp.size = file.size();
    // A file shorter than the header fills only the first bytes of the stamp; the rest stays zero.
    std::copy_n(file.begin(), std::min(file.size(), stamp.header.size()), stamp.header.begin());
    return stamp;
}

std::optional<FileStamp> file_stamp(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<uint64_t>(size.QuadPart);
    // Reading min(size, header) bytes gives a short file the same stamp that stamp_of would give
    // its contents.
    DWORD want = static_cast<DWORD>(std::min<uint64_t>(stamp.size, stamp.header.size())), got = 0;
    if (!ReadFile(file.get(), stamp.header.data(), want, &got, nullptr) || got != want) return std::nullopt;
    return stamp;
}

std::optional<LoadedStore> load_store(const std::wstring& path, const std::string& password) {
    // A file too large to be a store is not read at all.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow) > max_store_file_size)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> file = read_file(path);
    // The size is checked again after reading because the file can change between the attribute
    // query and the read.
    if (!file || file->size() > max_store_file_size) return std::nullopt;
    std::optional<UnsealedStore> unsealed = unseal_store(*file, password);
    if (!unsealed) return std::nullopt;
    std::optional<std::vector<EffectRecord>> records = decode_records(unsealed->plain);
    if (!records) return std::nullopt;
    return LoadedStore{std::move(*records), unsealed->salt, stamp_of(*file)};
}

std::optional<FileStamp> save_store(const std::wstring& path, const std::string& password, const StoreSalt& salt,
                                    const std::vector<EffectRecord>& records, bool replace) {
    std::optional<std::vector<uint8_t>> plain = encode_records(records);
    if (!plain) return std::nullopt;
    std::optional<std::vector<uint8_t>> sealed = seal_store(*plain, password, salt);
    if (!sealed || !write_file_durably(path, *sealed, replace)) return std::nullopt;
    // The stamp comes from the bytes just written, so it equals what file_stamp later reads back
    // from the same file.
    return stamp_of(*sealed);
}
