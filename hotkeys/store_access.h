#pragma once
// The effect store as the hotkey and editing procedures use it. Every value they read is checked for
// its kind: a damaged store (a title that is not text, a number field that holds text) ends the
// program with a report that names the record and the field, before anything has been written.
#include <string>
#include <string_view>

class EffectStore;

// Opens the program's store at run directory + "/yx.edb" after checking the kind of every field of
// every record; the store is then at its first record.
EffectStore& open_program_store();

// Fields of the current record, which is record number `record` (named in a damage report). A number
// used as an integer is truncated toward zero.
double read_number(const EffectStore& store, int record, std::string_view field);
int read_integer(const EffectStore& store, int record, std::string_view field);
std::string read_text(const EffectStore& store, int record, std::string_view field);

// Makes current the first record, counting from record 1, whose number field `field` equals `value`
// under numeric equality, and returns its number; 0 when no record does.
int find_first_record(EffectStore& store, std::string_view field, double value);

// The report shown for a damaged store.
std::string damaged_store_report(const std::wstring& path, int record, std::string_view field);
