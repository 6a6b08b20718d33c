#include "editing/board_backup_commands.h"

#include "board/live_settings.h"
#include "board/message_box.h"
#include "board/play_slot.h"
#include "board/program.h"
#include "core/backup/board_backup.h"
#include "core/backup/board_restore.h"
#include "core/forms/dialogs.h"
#include "core/text/utf16.h"
#include "editing/effect_file.h"
#include "hotkeys/reload_slots.h"

namespace {

constexpr UINT ok_only = 0, yes_no = 4;
constexpr int answered_yes = 5;
constexpr const wchar_t* kProposedName = L"音效板备份.zip";

std::string name_of(const std::wstring& path) { return file_name(to_utf8(path)); }

}  // namespace

void backup_board(HWND owner) {
    const std::wstring& run_directory = program().run_directory;
    std::optional<std::wstring> archive = dialogs().save_archive(owner, run_directory, kProposedName);
    if (!archive) return;
    if (write_board_backup(run_directory, *archive))
        show_message_box(owner, "音效板已备份到：" + name_of(*archive), "提示", ok_only);
    else
        show_message_box(owner, "备份失败，未能写出：" + name_of(*archive), "提示", ok_only);
}

void restore_board(HWND owner) {
    const std::wstring& run_directory = program().run_directory;
    std::optional<std::wstring> archive = dialogs().open_archive(owner, run_directory);
    if (!archive) return;
    if (show_message_box(owner, "恢复后，当前的音效板将被备份中的音效板取代。是否继续？", "提示", yes_no) != answered_yes) return;
    // The old board's hotkeys go with it; the restored board's are registered by the reload.
    release_hotkeys();
    RestoreOutcome outcome = restore_board_files(run_directory, *archive);
    reload_live_settings(*program().main_window);
    reload_slots();
    prepare_board_effects();
    switch (outcome) {
    case RestoreOutcome::restored: show_message_box(owner, "音效板已恢复。", "提示", ok_only); break;
    case RestoreOutcome::not_a_backup:
        show_message_box(owner, "此文件不是完整的音效板备份，音效板没有改动：" + name_of(*archive), "提示", ok_only);
        break;
    case RestoreOutcome::failed: show_message_box(owner, "恢复失败，音效板保持原样。", "提示", ok_only); break;
    }
}
