#include "app/deployment.h"

#include <windows.h>

#include "assets/default_store_slots.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/file_io.h"
#include "core/store/effect_store.h"
#include "core/zip/extract_zip.h"

void deploy_default_store(const std::wstring& run_directory) {
    std::wstring path = run_directory + L"/yx.edb";
    if (file_exists(path)) return;
    std::vector<FieldAssignments> records;
    for (const DefaultSlot& slot : default_store_slots()) {
        records.push_back({{field::slot, StoredNumber(slot.slot)},
                           {field::title, std::string(slot.title)},
                           {field::file, std::string(slot.file ? slot.file : "")}});
    }
    create_store(path, store_password(), records);  // a failure leaves a run without effects, silently
}

bool deploy_effect_archive(const std::wstring& run_directory) {
    // The run directory's "music", not the current directory's: started from elsewhere, a relative
    // test would extract the archive again over the user's effects.
    std::wstring music = run_directory + L"\\music";
    if (directory_exists(music)) return true;
    // The archive is extracted beside "music" and takes its name only when every entry is written,
    // so an interrupted extraction (a full disk, a power cut) never passes for the effect folder. What
    // an interrupted start left there is removed first.
    std::wstring staging = run_directory + L"\\music.extracting";
    if (!remove_directory_tree(staging)) return false;
    std::wstring archive = run_directory + L"\\music.zip";
    if (!write_file(archive, carried_file(IDR_MUSIC_ZIP))) return false;
    bool extracted = extract_zip(archive, staging) &&
                     MoveFileExW((staging + L"\\music").c_str(), music.c_str(), MOVEFILE_WRITE_THROUGH);
    remove_directory_tree(staging);
    if (!extracted) return false;  // the archive stays for the next start
    delete_file(archive);
    return true;
}
