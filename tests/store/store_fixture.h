#pragma once
// Small helpers for tests that work on real store files.
#include <cstdint>
#include <string>
#include <vector>

#include "core/store/effect_store.h"

inline const std::string test_password = "test-password";

// A record with the slot index and title given and the other fields 0 or empty.
FieldAssignments slot_record(int slot, const std::string& title);
// Creates a store at `path` with one record per slot, titled "t1", "t2", ... in order.
void create_slots(const std::wstring& path, const std::vector<int>& slots);

// The current record's field, as a number used as an integer or as text; -999 or "<none>" when the
// field is missing or of the other kind.
int integer_field(const EffectStore& store, std::string_view name);
std::string text_field(const EffectStore& store, std::string_view name);

// Every record's title, in store order, read through a store object of its own.
std::vector<std::string> titles_on_disk(const std::wstring& path, const std::string& password = test_password);

std::vector<uint8_t> file_bytes(const std::wstring& path);
