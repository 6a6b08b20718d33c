#include "editing/effect_drop.h"

#include <windows.h>

#include "audio/file_level.h"
#include "board/board_names.h"
#include "board/main_window.h"
#include "board/message_box.h"
#include "board/notice.h"
#include "board/program.h"
#include "board/program_store.h"
#include "core/platform/paths.h"
#include "core/store/effect_record.h"
#include "core/text/utf16.h"
#include "editing/edit_effect.h"
#include "editing/effect_file.h"
#include "editing/effect_import.h"
#include "hotkeys/reload_slots.h"

namespace {

constexpr UINT yes_no = 4;
constexpr int answered_yes = 5;

// A dropped file that took no button, and why.
struct LeftOut {
    std::string name;
    const char* why;
};

// The next buttons after `slot` on its page that hold no effect, up to `wanted` of them.
std::vector<int> empty_slots_after(int slot, size_t wanted) {
    std::vector<int> empty;
    const int page_end = ((slot - slot::first_effect) / slot::per_page + 1) * slot::per_page;
    ProgramStore store;
    for (int s = slot + 1; s <= page_end && empty.size() < wanted; ++s)
        if (!store.find_first(field::slot, s)) empty.push_back(s);
    return empty;
}

// The title of the effect on `slot`; nothing when the slot holds none.
std::optional<std::string> effect_title(int slot) {
    ProgramStore store;
    const int record = store.find_first(field::slot, slot);
    if (!record) return std::nullopt;
    return store.text(record, field::title);
}

// An effect already on the button is replaced only when the host says so.
bool may_replace(int slot, const std::wstring& file) {
    const std::optional<std::string> title = effect_title(slot);
    if (!title) return true;
    const std::string question = "替换“" + *title + "”为“" + file_name(to_utf8(file)) + "”？";
    return show_message_box(program().main_window->hwnd(), question, "提示", yes_no) == answered_yes;
}

const char* why_not_copied(WriteFailure failure) {
    switch (failure) {
    case WriteFailure::disk_full: return "磁盘已满";
    case WriteFailure::not_writable: return "music目录不可写";
    case WriteFailure::other: break;
    }
    return "无法复制到music目录";
}

// Copies `file` into the effect folder (when it lies elsewhere) and gives it to `slot`; the reason
// when it could not.
const char* attach_to(int slot, const std::wstring& file, bool& changed) {
    const std::wstring effect_folder = program().run_directory + L"\\music";
    const ImportedEffect imported = import_effect(effect_folder, file);
    if (!imported) return why_not_copied(imported.failure);
    const std::optional<std::string>& file_part = imported.file_part;
    bool had_record = false;
    if (store_effect(slot, file_title(to_utf8(file)), *file_part, had_record)) {
        changed = true;
        return nullptr;
    }
    // The copy names nothing.
    if (!path_inside(effect_folder, file)) DeleteFileW((effect_folder + L"\\" + to_utf16(*file_part)).c_str());
    return "音效库无法保存";
}

void report_left_out(const std::vector<LeftOut>& left_out) {
    if (left_out.empty()) return;
    std::string text = "以下文件没有添加：";
    for (size_t i = 0; i < left_out.size(); ++i)
        text += (i ? "；" : "") + left_out[i].name + "（" + left_out[i].why + "）";
    show_notice(text);
}

}  // namespace

void connect_effect_drops(MainWindow& window) {
    for (int s = slot::first_effect; s <= slot::last_effect; ++s)
        window.on_files_dropped(control::effect_button(s), [s](std::vector<std::wstring> paths) { attach_dropped_files(s, paths); });
}

void attach_dropped_files(int slot, const std::vector<std::wstring>& files) {
    std::vector<std::wstring> playable;
    std::vector<LeftOut> left_out;
    for (const std::wstring& file : files) {
        if (file_decodes(file)) playable.push_back(file);
        else left_out.push_back({file_name(to_utf8(file)), "无法播放此音效文件"});
    }
    if (!playable.empty() && !may_replace(slot, playable.front())) return;
    std::vector<int> targets;
    if (!playable.empty()) targets.push_back(slot);
    for (int s : empty_slots_after(slot, playable.size() > 1 ? playable.size() - 1 : 0)) targets.push_back(s);
    bool changed = false;
    for (size_t i = 0; i < playable.size(); ++i) {
        const char* why = i < targets.size() ? attach_to(targets[i], playable[i], changed) : "本页没有空的按钮了";
        if (why) left_out.push_back({file_name(to_utf8(playable[i])), why});
    }
    if (changed) reload_slots();
    report_left_out(left_out);
}
