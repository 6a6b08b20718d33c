#pragma once
// A store file as a whole: loading its records, writing them back durably, and a stamp that tells
// whether the file was replaced since it was read or written.
#include <array>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "core/store/effect_record.h"
#include "core/store/store_cipher.h"

// Every write seals the records under a fresh random nonce, so the size and the header (which holds
// the nonce) tell one written file from any other, whatever the resolution of file times.
struct FileStamp {
    uint64_t size = 0;
    std::array<uint8_t, sealed_store_header_size> header{};
    bool operator==(const FileStamp&) const = default;
};
FileStamp stamp_of(std::span<const uint8_t> file);
// Reads no more than the header; nullopt when there is no readable file.
std::optional<FileStamp> file_stamp(const std::wstring& path);

struct LoadedStore {
    std::vector<EffectRecord> records;
    StoreSalt salt;
    FileStamp stamp;
};
// nullopt for a missing, unreadable, wrongly keyed or damaged file; nothing is ever written.
std::optional<LoadedStore> load_store(const std::wstring& path, const std::string& password);

// Writes the records durably under `salt`; with `replace` false an existing file is left alone and
// the save fails. The stamp of the written file, or nullopt when nothing changed on disk.
std::optional<FileStamp> save_store(const std::wstring& path, const std::string& password, const StoreSalt& salt,
                                    const std::vector<EffectRecord>& records, bool replace);
