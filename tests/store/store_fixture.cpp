/*
 * Builds store files for tests and reads fields back through EffectStore. A missing field, or a
 * field of the other kind, becomes a marker value, so a failed expectation prints it instead of
 * failing on access.
 */
#include "tests/store/store_fixture.h"

#include <gtest/gtest.h>

#include "core/platform/file_io.h"

FieldAssignments slot_record(int slot, const std::string& title) {
    return {{field::slot, StoredNumber(slot)}, {field::title, title}};
}

void create_slots(const std::wstring& path, const std::vector<int>& slots) {
    std::vector<FieldAssignments> records;
    // Titles follow position, not slot number: slots {5, 9} give "t1" and "t2".
    for (size_t i = 0; i < slots.size(); ++i) records.push_back(slot_record(slots[i], "t" + std::to_string(i + 1)));
    // A fatal assertion here returns only from this helper. The calling test goes on.
    ASSERT_TRUE(create_store(path, test_password, records));
}

int integer_field(const EffectStore& store, std::string_view name) {
    std::optional<FieldValue> value = store.read_field(name);
    const StoredNumber* number = value ? std::get_if<StoredNumber>(&*value) : nullptr;
    return number ? number->as_integer() : -999;
}

std::string text_field(const EffectStore& store, std::string_view name) {
    std::optional<FieldValue> value = store.read_field(name);
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : "<none>";
}

std::vector<std::string> titles_on_disk(const std::wstring& path, const std::string& password) {
    EffectStore store;
    // Returns one marker entry, so any expected list of titles fails to match.
    if (!store.open_store(path, password)) return {"<no store>"};
    std::vector<std::string> titles;
    // Records are numbered from 1. go_to_record moves the current record that text_field reads.
    for (int n = 1; n <= store.record_count(); ++n) {
        store.go_to_record(n);
        titles.push_back(text_field(store, field::title));
    }
    return titles;
}

// A missing or unreadable file reads as no bytes.
std::vector<uint8_t> file_bytes(const std::wstring& path) { return read_file(path).value_or(std::vector<uint8_t>{}); }
