#pragma once
// The program's effect store, as every procedure of the program uses it: one path (run directory +
// "\yx.edb"), opened for one procedure and closed on every way out. Every value is checked for its
// kind: a damaged store (a title that is not text, a number field that holds text) ends the program
// with a report that names the record and the field, before anything has been written.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class EffectStore;

// Where the program's store lives.
std::wstring program_store_path();
// Where a file that the store names (below "music") lives.
std::wstring effect_file_path(const std::string& file);

class ProgramStore {
public:
    // Opens the store after checking the kind of every field of every record; record 1 is then
    // current. A missing or unreadable store reads as an empty one and refuses every change.
    ProgramStore();
    ~ProgramStore();  // closes the store
    ProgramStore(const ProgramStore&) = delete;
    ProgramStore& operator=(const ProgramStore&) = delete;

    EffectStore& store() const { return store_; }
    EffectStore* operator->() const { return &store_; }

    // Fields of the current record, which is record number `record` (named in a damage report). A
    // number used as an integer is truncated toward zero; without a current record a field reads 0 or "".
    double number(int record, std::string_view field) const;
    int integer(int record, std::string_view field) const;
    std::string text(int record, std::string_view field) const;

    // Makes records 1, 2, ... current in turn and calls `visit` with each number until it returns
    // true; returns that record's number, or 0 when it never did.
    int walk(const std::function<bool(int record)>& visit) const;
    // The first record whose number field `field` equals `value` under numeric equality, made
    // current; 0 when none does.
    int find_first(std::string_view field, double value) const;
    // The file field (below "music") of every record that names one, in record order.
    std::vector<std::string> effect_files() const;

private:
    EffectStore& store_;
};

// The report shown for a damaged store.
std::string damaged_store_report(const std::wstring& path, int record, std::string_view field);
