#include "app/deployment.h"

#include "assets/carried_files.h"
#include "assets/default_store_slots.h"
#include "core/platform/carried_file.h"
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
    if (directory_exists(run_directory + L"\\music")) return true;
    std::wstring archive = run_directory + L"/music.zip";
    if (!write_file(archive, carried_file(IDR_MUSIC_ZIP))) return false;
    if (!extract_zip(archive, run_directory)) return false;  // the archive stays for the next start
    delete_file(archive);
    return true;
}
