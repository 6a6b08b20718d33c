#pragma once
// One record of the effect store: six fields in a fixed order, each a number or UTF-8 text.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/store/stored_number.h"

// The field names, UTF-8.
namespace field {
inline constexpr std::string_view slot = "索引";        // position 1, number
inline constexpr std::string_view title = "标题名称";   // position 2, text
inline constexpr std::string_view file = "音效文件";    // position 3, text
inline constexpr std::string_view modifier = "功能键";  // position 4, number
inline constexpr std::string_view key = "字符键";       // position 5, number
inline constexpr std::string_view identifier = "标识符";  // position 6, number
}  // namespace field

using FieldValue = std::variant<StoredNumber, std::string>;

inline constexpr int record_field_count = 6;

// 1-based position of a field name; 0 for a name that is not a field.
int field_position(std::string_view name);
// Whether the field at `position` holds text (otherwise it holds a number).
bool field_holds_text(int position);

struct EffectRecord {
    // Every field empty in its own kind: number fields 0 (int width), text fields "".
    EffectRecord();

    const FieldValue* field(std::string_view name) const;
    const FieldValue* field(int position) const;  // 1-based; null outside 1..6
    FieldValue* field(std::string_view name);
    FieldValue* field(int position);

    bool operator==(const EffectRecord&) const = default;

    std::array<FieldValue, record_field_count> values;
    bool deleted = false;  // marked by delete_records until purge_deleted removes it
};

using RecordCondition = std::function<bool(const EffectRecord&)>;
// The field holds a number equal to `value` under numeric equality; false for text or an unknown name.
RecordCondition field_equals(std::string_view name, double value);

using FieldAssignments = std::vector<std::pair<std::string_view, FieldValue>>;

// `base` with the assignments applied; nullopt when a name is not a field or a value's kind does not
// match its field (numbers of any width fit a number field).
std::optional<EffectRecord> assigned(const EffectRecord& base, const FieldAssignments& values);
// A new record holding the values as given, whatever their kind, so that a damaged store can be
// built on purpose; nullopt only for a name that is not a field.
std::optional<EffectRecord> record_as_given(const FieldAssignments& values);
