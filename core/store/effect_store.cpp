/*
 * Keeps one open store file in memory as a RecordTable. Each change is made on a copy of the
 * table, saved, and only then installed, so a failed write leaves memory matching the file. Writes
 * of the identifier field alone skip the save and put the store on a process-wide list of stores
 * holding unsaved identifiers. That list is flushed by close_store, by the next commit, or when
 * any store opens the same path. save compares the file's stamp with the one last read or written
 * and refuses on a difference.
 */
#include "core/store/effect_store.h"

#include "core/platform/paths.h"

#include <windows.h>

#include <algorithm>

#include "core/platform/file_io.h"
#include "core/platform/durable_write.h"

namespace {

// The stores of this process that hold identifier writes not yet on disk. Only the user-interface
// thread uses stores.
std::vector<EffectStore*>& stores_holding_identifiers() {
    // The list holds raw pointers; close_store, which the destructor calls, takes a store off it
    // through hold_identifiers(false).
    static std::vector<EffectStore*> stores;
    return stores;
}


}  // namespace

EffectStore::~EffectStore() { close_store(); }

bool EffectStore::open_store(const std::wstring& path, const std::string& password) {
    std::wstring full = full_path(path);
    // Another store's held identifiers for this file are written first. This open then reads them,
    // and the stamp change makes a store that already has the file open read it again.
    write_identifiers_held_for(full, this);
    // The same path and password with an unchanged stamp keep the in-memory table, including this
    // store's own held identifiers.
    if (open_ && same_path(full, path_) && password == password_) {
        if (file_stamp(path_) == stamp_) {
            table_.go_to(1);
            return true;
        }
        hold_identifiers(false);  // replaced from outside: the file's content wins
    }
    // Held identifiers were dropped just above when the file was replaced, so close_store does not
    // write them over the new content.
    close_store();
    std::optional<LoadedStore> loaded = load_store(full, password);
    if (!loaded) return false;
    open_ = true;
    path_ = std::move(full);
    password_ = password;
    salt_ = loaded->salt;
    stamp_ = loaded->stamp;
    table_ = RecordTable(std::move(loaded->records));
    table_.go_to(1);
    std::wstring temporary = temporary_path_of(path_);
    if (file_exists(temporary)) delete_file(temporary);  // left by an interrupted write
    return true;
}

void EffectStore::close_store() {
    if (!open_) return;
    write_held_identifiers();
    hold_identifiers(false);
    open_ = false;
    table_ = RecordTable();
    path_.clear();
    password_.clear();
}

int EffectStore::record_count() const { return open_ ? table_.count() : 0; }

void EffectStore::go_to_record(int n) {
    if (open_) table_.go_to(n);
}

bool EffectStore::find_record(const RecordCondition& condition) { return open_ && table_.find(condition); }

std::optional<FieldValue> EffectStore::read_field(std::string_view name) const {
    return read_field(field_position(name));
}

std::optional<FieldValue> EffectStore::read_field(int position) const {
    const EffectRecord* record = open_ ? table_.current() : nullptr;
    const FieldValue* value = record ? record->field(position) : nullptr;
    if (!value) return std::nullopt;
    return *value;
}

bool EffectStore::write_field(std::string_view name, const FieldValue& value) {
    // Any field other than 标识符, or the case of no current record, takes the normal durable path.
    if (field_position(name) != field_position(field::identifier) || !open_ || !table_.current())
        return modify_record({{name, value}});
    std::optional<EffectRecord> changed = assigned(*table_.current(), {{name, value}});
    if (!changed) return false;
    // An identical value changes nothing and does not mark the store as holding identifiers.
    if (*changed != *table_.current()) {
        *table_.current() = std::move(*changed);
        hold_identifiers(true);
    }
    return true;
}

bool EffectStore::add_record(const FieldAssignments& values) {
    if (!open_) return false;
    std::optional<EffectRecord> record = assigned(EffectRecord(), values);
    if (!record) return false;
    // The change goes into a copy; commit installs it only after the save succeeds.
    RecordTable changed = table_;
    changed.append(std::move(*record));
    return commit(std::move(changed));
}

bool EffectStore::modify_record(const FieldAssignments& values) {
    if (!open_ || !table_.current()) return false;
    std::optional<EffectRecord> record = assigned(*table_.current(), values);
    if (!record) return false;
    // An unchanged record succeeds without writing the file.
    if (*record == *table_.current()) return true;
    RecordTable changed = table_;
    *changed.current() = std::move(*record);
    return commit(std::move(changed));
}

bool EffectStore::delete_records(const RecordCondition& condition) {
    if (!open_) return false;
    RecordTable changed = table_;
    // When nothing matches, nothing is written and the call still succeeds.
    if (!changed.mark_deleted(condition)) return true;
    return commit(std::move(changed));
}

void EffectStore::purge_deleted() {
    if (!open_) return;
    RecordTable changed = table_;
    // A failed save here is not reported; the table stays unpurged.
    if (changed.purge()) commit(std::move(changed));
}

bool EffectStore::commit(RecordTable changed) {
    if (!save(changed.records())) return false;
    table_ = std::move(changed);
    hold_identifiers(false);  // they went to disk with the change
    return true;
}

bool EffectStore::save(const std::vector<EffectRecord>& records) {
    // A file replaced since this store read or wrote it is never overwritten with what it holds.
    if (file_stamp(path_) != stamp_) return false;
    std::optional<FileStamp> written = save_store(path_, password_, salt_, records, true);
    if (!written) return false;
    // The new stamp is kept so that the next save recognises this store's own write.
    stamp_ = *written;
    return true;
}

void EffectStore::hold_identifiers(bool held) {
    // The early return keeps each store on the list at most once.
    if (held == identifiers_held_) return;
    identifiers_held_ = held;
    std::vector<EffectStore*>& stores = stores_holding_identifiers();
    if (held)
        stores.push_back(this);
    else
        stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

void EffectStore::write_held_identifiers() {
    if (!identifiers_held_) return;
    // On failure they stay held for the next chance; close_store drops them.
    if (save(table_.records())) hold_identifiers(false);
}

void EffectStore::write_identifiers_held_for(const std::wstring& path, const EffectStore* except) {
    // Iterates over a copy, because a successful write removes the store from the shared list.
    std::vector<EffectStore*> stores = stores_holding_identifiers();
    for (EffectStore* store : stores)
        if (store != except && same_path(store->path_, path)) store->write_held_identifiers();
}

bool create_store(const std::wstring& path, const std::string& password, const std::vector<FieldAssignments>& records) {
    // A directory at the path also makes creation fail.
    if (file_exists(path) || directory_exists(path)) return false;
    std::vector<EffectRecord> built;
    built.reserve(records.size());
    for (const FieldAssignments& values : records) {
        // Kinds go unchecked, but an unknown field name fails the whole creation before anything
        // is written.
        std::optional<EffectRecord> record = record_as_given(values);
        if (!record) return false;
        built.push_back(std::move(*record));
    }
    std::optional<StoreSalt> salt = new_store_salt();
    // Fails, writing nothing, when no salt can be made.
    return salt && save_store(path, password, *salt, built, false).has_value();
}
