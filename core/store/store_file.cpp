#include "core/store/store_file.h"

#include <windows.h>

#include "core/platform/file_io.h"
#include "core/store/durable_write.h"
#include "core/store/record_codec.h"

namespace {

uint64_t ticks(const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

}  // namespace

std::optional<FileStamp> file_stamp(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FileStamp{(static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, ticks(data.ftCreationTime),
                     ticks(data.ftLastWriteTime)};
}

std::optional<LoadedStore> load_store(const std::wstring& path, const std::string& password) {
    std::optional<FileStamp> stamp = file_stamp(path);
    // A file too large to be a store is not read at all.
    if (!stamp || stamp->size > max_encoded_records_size + sealed_store_overhead) return std::nullopt;
    std::optional<std::vector<uint8_t>> file = read_file(path);
    if (!file) return std::nullopt;
    std::optional<UnsealedStore> unsealed = unseal_store(*file, password);
    if (!unsealed) return std::nullopt;
    std::optional<std::vector<EffectRecord>> records = decode_records(unsealed->plain);
    if (!records) return std::nullopt;
    return LoadedStore{std::move(*records), unsealed->salt, *stamp};
}

std::optional<FileStamp> save_store(const std::wstring& path, const std::string& password, const StoreSalt& salt,
                                    const std::vector<EffectRecord>& records, bool replace) {
    std::optional<std::vector<uint8_t>> plain = encode_records(records);
    if (!plain) return std::nullopt;
    std::optional<std::vector<uint8_t>> sealed = seal_store(*plain, password, salt);
    if (!sealed || !write_file_durably(path, *sealed, replace)) return std::nullopt;
    // A stamp that matches no file makes the next open read the file again.
    return file_stamp(path).value_or(FileStamp{});
}
