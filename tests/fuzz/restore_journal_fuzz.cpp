// The restore journal on arbitrary bytes: whatever is read is safe paths only, and writes back to
// the same entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/backup/restore_journal.h"
#include "core/zip/entry_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto entries = parse_journal(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!entries) return 0;
    for (const JournalEntry& e : *entries)
        if (!entry_name_is_safe(e.path)) std::abort();
    if (parse_journal(journal_text(*entries)) != entries) std::abort();
    return 0;
}
