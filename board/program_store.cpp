/*
 * Opens the program's store through the shared EffectStore and reads typed fields of its current
 * record. The constructor checks the kind of six fields in every record before anything else reads
 * them. A mismatch shows a task-modal error box built by damaged_store_report and ends the
 * process. Because walk moves the current record, number, integer and text read whatever record
 * walk or find_first last made current. The destructor closes the store.
 */
#include "board/program_store.h"

#include <windows.h>

#include <cstdlib>
#include <variant>

#include "board/main_window.h"
#include "board/program.h"
#include "core/forms/dialogs.h"
#include "core/store/effect_store.h"
#include "core/store/numeric.h"
#include "core/text/utf16.h"

namespace {

// ExitProcess does not return, so no caller goes on with a value of the wrong kind; the box has no
// owner window and is task modal.
[[noreturn]] void end_with_damaged_store(int record, std::string_view field) {
    dialogs().message_box(nullptr, damaged_store_report(program_store_path(), record, field), std::string(main_window_title),
                          MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    ExitProcess(EXIT_FAILURE);
}

// Ends the program in both directions of mismatch: text in a number field, or a number in a text
// field. The pointer points into `value`, so each reader keeps its optional alive as a local while
// it uses the pointer.
const FieldValue* checked(const std::optional<FieldValue>& value, int record, std::string_view field) {
    if (!value) return nullptr;  // no current record: reads as an empty field
    if (std::holds_alternative<std::string>(*value) != field_holds_text(field_position(field)))
        end_with_damaged_store(record, field);
    return &*value;
}

}  // namespace

std::wstring program_store_path() { return program().run_directory + L"\\yx.edb"; }

std::wstring effect_file_path(const std::string& file) { return music_path(program().run_directory, file); }

std::string damaged_store_report(const std::wstring& path, int record, std::string_view field) {
    bool text_expected = field_holds_text(field_position(field));
    std::wstring shown = path;
    // Forward slashes become backslashes, so "C:/run/yx.edb" is reported as "C:\run\yx.edb".
    for (wchar_t& c : shown)
        if (c == L'/') c = L'\\';
    // The two kind words swap on text_expected: a text field holding a number reads "应当是文本，却存着数字".
    return "音效库文件已损坏，程序无法继续运行。\n\n文件：" + to_utf8(shown) + "\n第 " + std::to_string(record) +
           " 条记录的字段“" + std::string(field) + "”应当是" + (text_expected ? "文本" : "数字") + "，却存着" +
           (text_expected ? "数字" : "文本") + "。\n\n程序将退出，文件保持原样，没有作任何改动。";
}

ProgramStore::ProgramStore() : store_(*program().store) {
    static constexpr std::string_view fields[] = {field::slot,     field::title, field::file,
                                                  field::modifier, field::key,   field::identifier};
    store_.open_store(program_store_path(), store_password());
    // The visitor always returns false, so every record is checked.
    walk([this](int record) {
        for (std::string_view f : fields) checked(store_.read_field(f), record, f);
        return false;
    });
    // The walk leaves the last record current; this makes record 1 current again for callers.
    store_.go_to_record(1);
}

ProgramStore::~ProgramStore() { store_.close_store(); }

double ProgramStore::number(int record, std::string_view field) const {
    std::optional<FieldValue> value = store_.read_field(field);
    const FieldValue* v = checked(value, record, field);
    // Without a current record this gives 0.0 instead of ending the program.
    return v ? std::get<StoredNumber>(*v).value() : 0.0;
}

int ProgramStore::integer(int record, std::string_view field) const {
    std::optional<FieldValue> value = store_.read_field(field);
    const FieldValue* v = checked(value, record, field);
    return v ? std::get<StoredNumber>(*v).as_integer() : 0;
}

std::string ProgramStore::text(int record, std::string_view field) const {
    std::optional<FieldValue> value = store_.read_field(field);
    const FieldValue* v = checked(value, record, field);
    return v ? std::get<std::string>(*v) : std::string();
}

// Records are numbered from 1; a store with no records returns 0 without calling visit, and an
// early true leaves that record current.
int ProgramStore::walk(const std::function<bool(int record)>& visit) const {
    int count = store_.record_count();
    for (int i = 1; i <= count; ++i) {
        store_.go_to_record(i);
        if (visit(i)) return i;
    }
    return 0;
}

int ProgramStore::find_first(std::string_view field, double value) const {
    // Uses numbers_equal rather than ==; the walk stops at the first match, which stays current.
    return walk([&](int record) { return numbers_equal(number(record, field), value); });
}

std::vector<std::string> ProgramStore::effect_files() const {
    std::vector<std::string> files;
    walk([&](int record) {
        std::string file = text(record, field::file);
        // Empty file fields are skipped; a file named by two records is listed twice.
        if (!file.empty()) files.push_back(std::move(file));
        return false;
    });
    return files;
}
