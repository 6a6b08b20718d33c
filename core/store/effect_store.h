#pragma once
// The effect store "yx.edb": one table of effect records, enciphered under a password.
//
// Every change is on disk, durably and whole, when the operation returns; writes of 标识符 alone are
// the exception. A hotkey identifier means something only in the run that obtained it, and
// reload_slots writes one into every record, so those writes are kept in memory and reach the disk
// together, in one durable write, at close_store, at the next other change, at the next open_store of
// the file by any EffectStore of the process, or when this object goes away. A crash in between loses
// only identifiers the next run replaces anyway; the file is old or new and whole at every instant.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/effect_record.h"
#include "core/store/record_table.h"
#include "core/store/store_file.h"
#include "core/store/store_settings.h"

class EffectStore {
public:
    EffectStore() = default;
    ~EffectStore();
    EffectStore(const EffectStore&) = delete;
    EffectStore& operator=(const EffectStore&) = delete;

    // Opens the file and makes record 1 current. Opening the store that is open keeps it open (reading
    // the file again only if it was replaced meanwhile). A missing, wrongly keyed or damaged file fails:
    // the store is then closed and the file is left untouched.
    bool open_store(const std::wstring& path, const std::string& password);
    void close_store();
    bool is_open() const { return open_; }

    int record_count() const;  // 0 when closed
    void go_to_record(int n);  // outside 1..count no record is current
    // Tests records from the current one toward the end; the first match becomes current. Without a
    // match the current record stays. Records marked deleted are passed over.
    bool find_record(const RecordCondition& condition);

    // nullopt when no record is current or there is no such field.
    std::optional<FieldValue> read_field(std::string_view name) const;
    std::optional<FieldValue> read_field(int position) const;  // 1-based; position 3 is 音效文件

    // Each change fails, changing nothing, when the store is closed, a name is not a field, a value's
    // kind does not match its field, or the file cannot be written.
    bool write_field(std::string_view name, const FieldValue& value);
    bool add_record(const FieldAssignments& values);     // appended and current; other fields 0 or ""
    bool modify_record(const FieldAssignments& values);  // the current record's given fields
    // Marks every matching record of the store as deleted; succeeds also when none matches. The current
    // record stays.
    bool delete_records(const RecordCondition& condition);
    // Removes the marked records; later records move up.
    void purge_deleted();

private:
    bool commit(RecordTable changed);
    bool save(const std::vector<EffectRecord>& records);
    void hold_identifiers(bool held);
    void write_held_identifiers();
    static void write_identifiers_held_for(const std::wstring& path, const EffectStore* except);

    bool open_ = false;
    std::wstring path_;  // full path
    std::string password_;
    StoreSalt salt_{};
    FileStamp stamp_;
    RecordTable table_;
    bool identifiers_held_ = false;
};

// Writes a brand-new store holding `records` at `path`, values as given (kinds unchecked, so that a
// damaged store can be made on purpose). Refuses, writing nothing, when a file is already there.
bool create_store(const std::wstring& path, const std::string& password, const std::vector<FieldAssignments>& records);
