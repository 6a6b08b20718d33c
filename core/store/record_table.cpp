/*
 * Keeps a vector of records and a 1-based cursor, position_, which current, go_to, find, purge and
 * append all read or move. Any position outside 1..count() means no record is current. find scans
 * forward from the cursor. mark_deleted only flags records, and purge then drops the flagged ones
 * and remaps the cursor onto the surviving vector.
 */
#include "core/store/record_table.h"

#include <algorithm>

const EffectRecord* RecordTable::current() const {
    // position_ starts at 1, so on an empty table it is already past the end and current() returns
    // null.
    if (position_ < 1 || position_ > count()) return nullptr;
    return &records_[static_cast<size_t>(position_ - 1)];
}

EffectRecord* RecordTable::current() {
    // The non-const overload forwards to the const one, so the range check lives in one place.
    return const_cast<EffectRecord*>(static_cast<const RecordTable*>(this)->current());
}

void RecordTable::go_to(int n) { position_ = (n >= 1 && n <= count()) ? n : count() + 1; }

bool RecordTable::find(const RecordCondition& condition) {
    // The scan starts at the current record itself, so a second find with the same condition stops
    // on the same record unless the caller moves first. With no current record the loop does not
    // run.
    for (int n = position_; n >= 1 && n <= count(); ++n) {
        const EffectRecord& record = records_[static_cast<size_t>(n - 1)];
        if (!record.deleted && condition(record)) {
            position_ = n;
            return true;
        }
    }
    return false;
}

bool RecordTable::mark_deleted(const RecordCondition& condition) {
    bool marked = false;
    for (EffectRecord& record : records_) {
        if (!record.deleted && condition(record)) {
            record.deleted = true;
            marked = true;
        }
    }
    return marked;
}

bool RecordTable::purge() {
    if (std::none_of(records_.begin(), records_.end(), [](const EffectRecord& r) { return r.deleted; })) return false;
    std::vector<EffectRecord> kept;
    kept.reserve(records_.size());
    int new_position = 1;
    for (int n = 1; n <= count(); ++n) {
        EffectRecord& record = records_[static_cast<size_t>(n - 1)];
        if (record.deleted) continue;
        // Counts the kept records before the old cursor. With records 1..5, records 2 and 4
        // deleted and position 4, records 1 and 3 come before it, so the new position is 3, which
        // is old record 5. A cursor past the end stays past the end.
        if (n < position_) ++new_position;
        kept.push_back(std::move(record));
    }
    records_ = std::move(kept);
    position_ = new_position;
    return true;
}

void RecordTable::append(EffectRecord record) {
    records_.push_back(std::move(record));
    // After the push, count() is the new record's 1-based position.
    position_ = count();
}
