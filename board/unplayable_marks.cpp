/*
 * Keeps a map from slot to the file that failed and the file's existence, write time and size at
 * that moment, and shows the reason as the button's warning. A thread timer, set without a window,
 * ticks every second while any mark exists. Each tick looks up the slot's current file and that
 * file's state, and drops any mark where either differs. Each change to the map notifies the
 * board.
 */
#include "board/unplayable_marks.h"

#include <windows.h>

#include <map>

#include "board/board_events.h"
#include "board/board_names.h"
#include "board/main_window.h"
#include "board/program.h"
#include "board/program_store.h"
#include "board/slot_files.h"
#include "skin/controls/buttons.h"

namespace {

constexpr UINT check_period_ms = 1000;

// What a file was when it did not play: a change to any of it is a new file to try.
struct FileState {
    // Every missing file compares equal to every other missing one (zero time and size), so a mark
    // stays until the file appears or the slot changes.
    bool exists = false;
    FILETIME written{};
    ULONGLONG size = 0;
    bool operator==(const FileState& other) const {
        return exists == other.exists && CompareFileTime(&written, &other.written) == 0 && size == other.size;
    }
};

struct Mark {
    std::string file;
    FileState state;
};

std::map<int, Mark> marks;
UINT_PTR check_timer = 0;

FileState state_of(const std::string& file) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A failed attribute read, whether the file is missing or unreadable, gives the default state
    // of a missing file.
    if (!GetFileAttributesExW(effect_file_path(file).c_str(), GetFileExInfoStandard, &data)) return {};
    return {true, data.ftLastWriteTime, (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
}

HWND button_of(int slot) {
    MainWindow* window = program().main_window;
    // Without a main window there is no button to mark, but the mark is still kept.
    return window ? window->control(control::effect_button(slot)) : nullptr;
}

void CALLBACK on_check_timer(HWND, UINT, UINT_PTR, DWORD) { check_unplayable_marks(); }

// Called after each change to the map: it starts the timer on the first mark and kills it with the
// last, so at most one timer runs.
void keep_checking() {
    if (marks.empty() && check_timer) {
        KillTimer(nullptr, check_timer);
        check_timer = 0;
    } else if (!marks.empty() && !check_timer) {
        check_timer = SetTimer(nullptr, 0, check_period_ms, on_check_timer);
    }
}

std::string why_unplayable(const std::string& file, const FileState& state) {
    // `exists` picks the suffix: an existing file could not be decoded, while a missing one was
    // not found.
    return "无法播放此音效文件：" + file + (state.exists ? "（无法解码此文件）" : "（找不到此文件）");
}

}  // namespace

void mark_unplayable(int slot, const std::string& file) {
    // Slots with no effect button are ignored.
    if (!slot::is_effect(slot)) return;
    Mark mark{file, state_of(file)};
    if (HWND button = button_of(slot)) control_skins::set_button_warning(button, why_unplayable(file, mark.state));
    // Marking a slot again replaces its old file and state.
    marks[slot] = std::move(mark);
    keep_checking();
    notify_board_changed();
}

void clear_unplayable(int slot) {
    // A slot that was not marked changes nothing and notifies nobody.
    if (marks.erase(slot) == 0) return;
    if (HWND button = button_of(slot)) control_skins::set_button_warning(button, "");
    keep_checking();
    notify_board_changed();
}

bool is_marked_unplayable(int slot) { return marks.contains(slot); }

void check_unplayable_marks() {
    const size_t marked = marks.size();
    for (auto it = marks.begin(); it != marks.end();) {
        const std::optional<std::string> file = slot_file(it->first);
        // A slot with no record now has no file, so its mark is dropped.
        const bool same = file && *file == it->second.file && state_of(*file) == it->second.state;
        if (same) {
            ++it;
            continue;
        }
        if (HWND button = button_of(it->first)) control_skins::set_button_warning(button, "");
        // erase returns the next iterator, so the loop stays valid while it removes marks.
        it = marks.erase(it);
    }
    keep_checking();
    // The board is notified only when at least one mark was dropped.
    if (marks.size() != marked) notify_board_changed();
}
