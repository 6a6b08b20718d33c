#pragma once
// The records of one store and the current record: the positioning and search rules of the store,
// without the file.
#include <vector>

#include "core/store/effect_record.h"

class RecordTable {
public:
    RecordTable() = default;
    explicit RecordTable(std::vector<EffectRecord> records) : records_(std::move(records)) {}

    int count() const { return static_cast<int>(records_.size()); }
    // 1-based; count() + 1 when no record is current.
    int position() const { return position_; }
    const EffectRecord* current() const;
    EffectRecord* current();
    const std::vector<EffectRecord>& records() const { return records_; }

    // Record n becomes current; outside 1..count no record is current.
    void go_to(int n);
    // From the current record toward the end, passing over records marked deleted; the first match
    // becomes current. Without a match the current record stays.
    bool find(const RecordCondition& condition);
    // Marks every matching record of the table, whatever the current one; true when any was newly marked.
    bool mark_deleted(const RecordCondition& condition);
    // Removes the marked records; the current record stays current when it remains, otherwise the
    // record that moved into its place is. True when any record was removed.
    bool purge();
    // Appends a record and makes it current.
    void append(EffectRecord record);

private:
    std::vector<EffectRecord> records_;
    int position_ = 1;
};
