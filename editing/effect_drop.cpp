#include "editing/effect_drop.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "audio/file_level.h"
#include "board/board_names.h"
#include "board/main_window.h"
#include "board/play_slot.h"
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

constexpr UINT_PTR kDropSubclass = 0x44524F50;  // "DROP": beside the skin's own subclass of the button

// `slot` and the next buttons of its page without a record, up to `wanted` of them.
std::vector<int> target_slots(int slot, size_t wanted) {
    std::vector<int> targets{slot};
    int page_end = ((slot - slot::first_effect) / slot::per_page + 1) * slot::per_page;
    ProgramStore store;
    for (int s = slot + 1; s <= page_end && targets.size() < wanted; ++s)
        if (!store.find_first(field::slot, s)) targets.push_back(s);
    return targets;
}

std::vector<std::wstring> dropped_paths(HDROP drop) {
    std::vector<std::wstring> paths;
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        if (path.empty()) continue;
        DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        paths.push_back(std::move(path));
    }
    return paths;
}

LRESULT CALLBACK button_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR slot) {
    if (message == WM_DROPFILES) {
        auto drop = reinterpret_cast<HDROP>(wparam);
        std::vector<std::wstring> files = dropped_paths(drop);
        DragFinish(drop);
        attach_dropped_files(static_cast<int>(slot), files);
        return 0;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &button_proc, id);
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

}  // namespace

void connect_effect_drops(MainWindow& window) {
    for (int s = slot::first_effect; s <= slot::last_effect; ++s) {
        HWND button = window.control(control::effect_button(s));
        DragAcceptFiles(button, TRUE);
        SetWindowSubclass(button, &button_proc, kDropSubclass, static_cast<DWORD_PTR>(s));
    }
}

void attach_dropped_files(int slot, const std::vector<std::wstring>& files) {
    std::vector<std::wstring> playable;
    for (const std::wstring& file : files) {
        if (file_decodes(file)) playable.push_back(file);
        else show_unplayable(file_name(to_utf8(file)));
    }
    if (playable.empty()) return;
    std::wstring effect_folder = program().run_directory + L"\\music";
    std::vector<int> targets = target_slots(slot, playable.size());
    bool changed = false;
    for (size_t i = 0; i < targets.size(); ++i) {
        std::optional<std::string> file_part = import_effect_file(effect_folder, playable[i]);
        if (!file_part) continue;
        bool had_record = false;
        if (store_effect(targets[i], file_title(to_utf8(playable[i])), *file_part, had_record)) changed = true;
        else if (!path_inside(effect_folder, playable[i])) DeleteFileW((effect_folder + L"\\" + to_utf16(*file_part)).c_str());
    }
    if (changed) reload_slots();
}
