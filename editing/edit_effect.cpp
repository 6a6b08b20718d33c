#include "editing/edit_effect.h"

#include "board/board_names.h"
#include "audio/file_level.h"
#include "audio/prepared_files.h"
#include "board/effect_levels.h"
#include "board/main_window.h"
#include "board/play_slot.h"
#include "board/program.h"
#include "core/forms/dialogs.h"
#include "core/platform/paths.h"
#include "core/store/effect_store.h"
#include "core/store/numeric.h"
#include "core/text/utf16.h"
#include "editing/current_slot.h"
#include "editing/effect_file.h"
#include "editing/effect_import.h"
#include "board/message_box.h"
#include "hotkeys/hotkey_facility.h"
#include "hotkeys/reload_slots.h"
#include "board/program_store.h"

namespace {

constexpr UINT ok_only = 0, yes_no = 4;
constexpr int answered_yes = 5;
// Any folder will do: a file from elsewhere is copied into the effect folder.
constexpr const char* kChooseEffectHint = "请选择音效文件；music目录以外的文件会先复制到music目录中~！";

HWND main_window() { return program().main_window->hwnd(); }

// The first record whose slot index, read as an integer, is `slot`; it becomes current.
int find_slot_record(const ProgramStore& store, int slot) {
    return store.walk([&](int i) { return store.integer(i, field::slot) == slot; });
}

// `why`, when given, follows on a line of its own.
void report_failure(bool slot_has_record, const std::string& why = {}) {
    const std::string reason = why.empty() ? why : "\n" + why;
    if (slot_has_record)
        show_message_box(main_window(), "修改失败" + reason, std::nullopt, ok_only);
    else  // the plain, unskinned box with the system's default title
        dialogs().message_box(nullptr, "添加失败" + reason, "信息：", MB_OK | MB_TASKMODAL);
}

}  // namespace

bool store_effect(int slot, const std::string& title, const std::string& file_part, bool& had_record) {
    ProgramStore store;
    had_record = find_slot_record(store, slot) != 0;
    FieldAssignments values = {{field::slot, StoredNumber(slot)}, {field::title, title}, {field::file, file_part}};
    bool stored = had_record ? store->modify_record(values) : store->add_record(values);
    if (stored) {
        measure_effect_level(file_part);
        // Its first click then starts at once, as on a board prepared at start.
        prepare_files({effect_file_path(file_part)});
    }
    return stored;
}

void add_effect() {
    show_message_box(main_window(), kChooseEffectHint, "提示", ok_only);
    // The dialogs below let hotkeys through, and a dispatched hotkey reopens and closes the store: the
    // record is looked up again once the user has answered.
    bool slot_has_record = find_slot_record(ProgramStore(), current_slot) != 0;

    std::wstring effect_folder = program().run_directory + L"\\music";
    std::optional<std::wstring> chosen = dialogs().open_file(main_window(), effect_folder + L"\\");
    if (!chosen) return report_failure(slot_has_record);
    std::optional<std::wstring> inside = path_inside(effect_folder, *chosen);
    // A file from elsewhere is copied in, but only one that plays: nothing else belongs there.
    if (!inside && !file_decodes(*chosen)) return show_unplayable(file_name(to_utf8(*chosen)));
    std::string proposal = inside ? proposed_title(to_utf8(*inside)) : proposed_title(file_name(to_utf8(*chosen)));
    std::optional<std::string> title = dialogs().input_box(main_window(), "请为该音效命名~！", "输入音效名称", proposal);
    if (!title) return report_failure(slot_has_record);
    ImportedEffect imported = import_effect(effect_folder, *chosen);
    if (!imported) return report_failure(slot_has_record, import_failure_text(imported, *chosen));
    const std::optional<std::string>& file_part = imported.file_part;

    if (!store_effect(current_slot, *title, *file_part, slot_has_record)) {
        if (!inside) DeleteFileW((effect_folder + L"\\" + to_utf16(*file_part)).c_str());  // the copy names nothing
        return report_failure(slot_has_record);
    }
    // The user dismisses the message before the button shows its new caption.
    // Titled: without a title the system's default caption would call a success an error ("错误").
    show_message_box(main_window(), slot_has_record ? "修改成功" : "添加成功", "提示", ok_only);
    reload_slots();
}

void delete_effect() {
    if (show_message_box(main_window(), "请确定是否删除？", "提示", yes_no) != answered_yes) return;
    {
        ProgramStore store;
        // The deleted records' hotkeys are released first, so their combinations are free again at once.
        store.walk([&](int i) {
            if (numbers_equal(store.number(i, field::slot), current_slot) &&
                number_is_nonzero(store.number(i, field::identifier)))
                unregister_hotkey(main_window(), store.integer(i, field::identifier));
            return false;
        });
        if (store->delete_records(field_equals(field::slot, current_slot))) {
            store->purge_deleted();
            if (slot::is_effect(current_slot))
                program().main_window->set_caption(control::effect_button(current_slot), "");
        }
    }
    reload_slots();
}

void delete_hotkey() {
    ProgramStore store;
    int record = store.find_first(field::slot, current_slot);
    if (!record) return;
    unregister_hotkey(main_window(), store.integer(record, field::identifier));
    bool cleared = store->modify_record(
        {{field::modifier, StoredNumber(0)}, {field::key, StoredNumber(0)}, {field::identifier, StoredNumber(0)}});
    if (cleared) {
        reload_slots();
        show_message_box(main_window(), "删除快捷键成功", "提示~!", ok_only);
    } else {
        show_message_box(main_window(), "删除快捷键失败", "提示~!", ok_only);
    }
}
