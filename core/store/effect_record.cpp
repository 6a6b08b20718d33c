/*
 * Maps the six field names to 1-based positions and builds, reads and assigns records by name or
 * position. Both assigned and record_as_given go through apply, which differ only in whether each
 * value's kind must match its field's kind.
 */
#include "core/store/effect_record.h"

#include "core/store/numeric.h"

namespace {

// The order here fixes each position as index + 1, so slot is 1 and identifier is 6;
// field_holds_text relies on title and file being 2 and 3.
constexpr std::array<std::string_view, record_field_count> field_names = {
    field::slot, field::title, field::file, field::modifier, field::key, field::identifier};

bool value_fits(int position, const FieldValue& value) {
    return field_holds_text(position) == std::holds_alternative<std::string>(value);
}

// The record is taken by value, so a failing assignment returns nullopt and leaves the caller's
// record unchanged. A name given twice takes its later value.
std::optional<EffectRecord> apply(EffectRecord record, const FieldAssignments& values, bool check_kinds) {
    for (const auto& [name, value] : values) {
        int position = field_position(name);
        // Position 0 means an unknown name.
        if (position == 0 || (check_kinds && !value_fits(position, value))) return std::nullopt;
        *record.field(position) = value;
    }
    return record;
}

}  // namespace

int field_position(std::string_view name) {
    for (size_t i = 0; i < field_names.size(); ++i)
        if (field_names[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

bool field_holds_text(int position) { return position == 2 || position == 3; }

EffectRecord::EffectRecord() {
    for (int position = 1; position <= record_field_count; ++position)
        values[static_cast<size_t>(position - 1)] =
            field_holds_text(position) ? FieldValue(std::string()) : FieldValue(StoredNumber(0));
}

const FieldValue* EffectRecord::field(int position) const {
    if (position < 1 || position > record_field_count) return nullptr;
    return &values[static_cast<size_t>(position - 1)];
}

const FieldValue* EffectRecord::field(std::string_view name) const { return field(field_position(name)); }

// Reuses the const overload's range check; the const_cast only removes the const added just
// before, as this object is not const.
FieldValue* EffectRecord::field(int position) {
    return const_cast<FieldValue*>(static_cast<const EffectRecord*>(this)->field(position));
}

FieldValue* EffectRecord::field(std::string_view name) { return field(field_position(name)); }

RecordCondition field_equals(std::string_view name, double value) {
    int position = field_position(name);
    // The position is looked up once. An unknown name gives 0, which field() maps to null, so the
    // condition is always false. Example: field_equals(slot, 3) matches a stored 3.00000005, which
    // lies within 1e-7.
    return [position, value](const EffectRecord& record) {
        const FieldValue* stored = record.field(position);
        const StoredNumber* number = stored ? std::get_if<StoredNumber>(stored) : nullptr;
        return number && numbers_equal(number->value(), value);
    };
}

std::optional<EffectRecord> assigned(const EffectRecord& base, const FieldAssignments& values) {
    return apply(base, values, true);
}

std::optional<EffectRecord> record_as_given(const FieldAssignments& values) {
    return apply(EffectRecord(), values, false);
}
