/*
 * Adds the main menu's backup and restore commands and carries them out. A backup is written on
 * the calling thread, and its outcome is shown in a message box. A restore is staged on a worker
 * thread, which posts progress and completion to the main window as a registered message. The
 * window's handler then commits the staged files, reloads the board and reports the outcome. The
 * file-level job and tidy_directory carry a restore across these steps, and destroying the window
 * cancels and joins any staging under way.
 */
#include "editing/board_backup_commands.h"

#include <atomic>
#include <memory>
#include <thread>

#include "audio/audio_engine.h"
#include "board/main_menu.h"
#include "board/main_window.h"
#include "board/message_box.h"
#include "board/notice.h"
#include "board/program.h"
#include "core/backup/board_backup.h"
#include "core/backup/board_files.h"
#include "core/backup/board_restore.h"
#include "core/forms/dialogs.h"
#include "core/text/utf16.h"
#include "editing/effect_file.h"
#include "editing/write_failure_text.h"
#include "hotkeys/reload_slots.h"

namespace {

constexpr UINT ok_only = 0, yes_no = 4;
constexpr int answered_yes = 5;
constexpr const wchar_t* kProposedName = L"音效板备份.zip";
// A restore's progress is told again every this many percent.
constexpr int kProgressStep = 5;
// What a restore set aside is tried again this often while a file of it is still open (an effect's
// stream closing), for at most this many tries; the next start removes whatever is left.
constexpr UINT kTidyPeriodMs = 100;
constexpr int kMostTidyTries = 300;
// Below the form's own timers.
constexpr UINT_PTR kTidyTimer = 0x3f01;

enum RestoreReport : WPARAM { staging_progress, staging_done };

std::string name_of(const std::wstring& path) { return file_name(to_utf8(path)); }

// An entry name as the user knows the file: "music\掌声.mp3".
std::string shown_entry(std::string entry) {
    for (char& c : entry)
        if (c == '/') c = '\\';
    return entry;
}

// Rounds up to whole mebibytes: 1 byte gives 1 MB, 1048577 bytes give 2 MB, and 0 bytes give 0 MB.
std::string megabytes(uint64_t bytes) { return std::to_string((bytes + (uint64_t{1} << 20) - 1) >> 20) + " MB"; }

std::string backup_text(const BackupResult& result, const std::wstring& archive) {
    // not_written is built before the switch because three outcomes use it, and write_failed
    // returns it after the switch.
    const std::string file = shown_entry(result.entry), not_written = "备份失败，未能写出：" + name_of(archive);
    switch (result.outcome) {
    case BackupOutcome::backed_up: return "音效板已备份到：" + name_of(archive);
    case BackupOutcome::store_unreadable: return "备份失败，音效库文件无法读取：" + file;
    case BackupOutcome::store_damaged: return "备份失败，音效库文件已损坏：" + file;
    case BackupOutcome::file_unreadable: return "备份失败，无法读取：" + file;
    case BackupOutcome::file_too_large: return "备份失败，文件太大（备份中的文件和整个备份都须小于 4 GB）：" + file;
    case BackupOutcome::disk_full: return not_written + "\n" + write_failure_text(WriteFailure::disk_full) + "。";
    case BackupOutcome::not_writable: return not_written + "\n" + write_failure_text(WriteFailure::not_writable) + "。";
    case BackupOutcome::write_failed: break;
    case BackupOutcome::out_of_memory: return not_written + "\n内存不足" + (file.empty() ? "" : "（读取 " + file + " 时）") + "。";
    }
    return not_written;
}

std::string restore_text(const StagedRestore& staged, RestoreOutcome outcome, const std::wstring& archive) {
    const std::string unchanged = "，音效板没有改动：" + name_of(archive);
    switch (outcome) {
    case RestoreOutcome::restored: return "音效板已恢复。";
    case RestoreOutcome::not_a_backup: return "此文件不是完整的音效板备份" + unchanged;
    case RestoreOutcome::damaged: return "备份文件已损坏" + unchanged;
    case RestoreOutcome::unreadable: return "无法读取备份文件（文件被移走，或读取出错）" + unchanged;
    case RestoreOutcome::too_many_entries:
        return "此文件中的文件太多，不是音效板备份（一块音效板最多 " + std::to_string(kMostBoardEntries) + " 项）" + unchanged;
    case RestoreOutcome::no_room:
        return "磁盘空间不足：需要 " + megabytes(staged.needed) + "，只有 " + megabytes(staged.available) + unchanged;
    case RestoreOutcome::disk_full: return write_failure_text(WriteFailure::disk_full) + unchanged;
    case RestoreOutcome::not_writable: return "程序所在的" + write_failure_text(WriteFailure::not_writable) + unchanged;
    case RestoreOutcome::cancelled:
    case RestoreOutcome::failed: break;
    }
    return "恢复失败，音效板保持原样。";
}

// The restore under way: its staging runs on `worker`, which reports to `window`.
struct RestoreJob {
    // window, run_directory and archive are all set before the worker starts and are not changed
    // afterwards, so the worker reads them with no further synchronisation.
    HWND window = nullptr;
    std::wstring run_directory, archive;
    // stop_restore sets this from the window's thread, and the progress callback passes its
    // negation back to the staging.
    std::atomic<bool> cancel{false};
    StagedRestore staged;  // the worker's, until it reports staging_done
    std::thread worker;
};

// At most one restore is under way at a time. restore_board refuses a second while this is set,
// and finish_restore and stop_restore clear it.
std::unique_ptr<RestoreJob> job;
// Where what the last restore set aside still waits to be removed (empty when nothing does).
std::wstring tidy_directory;
int tidy_tries = 0;

UINT restore_message() {
    // The message is registered once by name, so the worker's posts and the window's handler use
    // the same value.
    static const UINT message = RegisterWindowMessageW(L"LanxiBoardRestore");
    return message;
}

void stage_on_worker(RestoreJob& j) {
    // Starting one step below zero makes the first call, at 0 %, send a report. After that a
    // report goes out whenever the percent reaches 5 more than the last one sent, so 0, 5, 10, or
    // with coarse callbacks 0, 7, 12.
    int told = -kProgressStep;
    j.staged = stage_board_restore(j.run_directory, j.archive, [&j, &told](uint64_t done, uint64_t total) {
        // An empty archive counts as complete, which avoids dividing by zero.
        const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
        if (percent >= told + kProgressStep) {
            told = percent;
            PostMessageW(j.window, restore_message(), staging_progress, percent);
        }
        return !j.cancel;
    });
    // finish_restore joins this thread before it reads staged, so the result is complete when it
    // is read.
    PostMessageW(j.window, restore_message(), staging_done, 0);
}

void CALLBACK tidy_tick(HWND window, UINT, UINT_PTR timer, DWORD) {
    // The timer stops once removal succeeds, after kMostTidyTries failed tries (300 at 100 ms,
    // about 30 seconds), or when the window's destruction has cleared the directory.
    if (!tidy_directory.empty() && !remove_set_aside_board(tidy_directory) && ++tidy_tries < kMostTidyTries) return;
    tidy_directory.clear();
    KillTimer(window, timer);
}

// The staged board put in place on the window's thread, and shown as a start on it shows it.
RestoreOutcome put_in_place(const RestoreJob& j) {
    // Nothing of the old board plays on, or holds its files open.
    program().audio_engine->close_streams();
    RestoreOutcome outcome = commit_board_restore(j.run_directory, j.staged.files);
    reload_board();
    // The commit can succeed while the old board that was set aside still cannot be removed. In
    // that case the timer retries in the background, and restore_under_way stays true meanwhile.
    if (outcome == RestoreOutcome::restored && !remove_set_aside_board(j.run_directory)) {
        tidy_directory = j.run_directory;
        tidy_tries = 0;
        SetTimer(j.window, kTidyTimer, kTidyPeriodMs, tidy_tick);
    }
    return outcome;
}

void finish_restore() {
    // The job is moved out before the modal message box, so a restore command that arrives during
    // the box finds no job under way.
    std::unique_ptr<RestoreJob> finished = std::move(job);
    finished->worker.join();
    RestoreOutcome outcome = finished->staged.outcome;
    if (outcome == RestoreOutcome::restored) outcome = put_in_place(*finished);
    show_message_box(finished->window, restore_text(finished->staged, outcome, finished->archive), "提示", ok_only);
}

// The window closes: a staging under way stops, and what it staged goes.
void stop_restore() {
    if (!job) return;
    job->cancel = true;
    job->worker.join();
    discard_staged_restore(job->run_directory);
    job.reset();
}

}  // namespace

void connect_board_backup(MainWindow& window) {
    add_main_menu_entry({kBackupCaption, command_entry([] { backup_board(program().main_window->hwnd()); })});
    add_main_menu_entry({kRestoreCaption, command_entry([] { restore_board(program().main_window->hwnd()); })});
    window.on_message(restore_message(), [](WPARAM report, LPARAM percent, LRESULT* result) {
        *result = 0;
        if (!job) return true;
        if (report == staging_progress) show_notice("正在恢复音效板：" + std::to_string(percent) + "%");
        else finish_restore();
        return true;
    });
    window.on_message(WM_DESTROY, [](WPARAM, LPARAM, LRESULT*) {
        stop_restore();
        tidy_directory.clear();
        return false;  // the window's own handling goes on
    });
}

void backup_board(HWND owner) {
    const std::wstring& run_directory = program().run_directory;
    // The dialog opens in the run directory with the fixed archive name proposed; cancelling it
    // does nothing.
    std::optional<std::wstring> archive = dialogs().save_archive(owner, run_directory, kProposedName);
    if (!archive) return;
    show_message_box(owner, backup_text(write_board_backup(run_directory, *archive), *archive), "提示", ok_only);
}

void restore_board(HWND owner) {
    if (job) return show_notice("正在恢复音效板，请等它完成。");
    const std::wstring& run_directory = program().run_directory;
    std::optional<std::wstring> archive = dialogs().open_archive(owner, run_directory);
    if (!archive) return;
    if (show_message_box(owner, "恢复后，当前的音效板将被备份中的音效板取代。是否继续？", "提示", yes_no) != answered_yes) return;
    job = std::make_unique<RestoreJob>();
    job->window = program().main_window->hwnd();
    job->run_directory = run_directory;
    job->archive = *archive;
    // The worker gets a reference to the job on the heap, which stays in place until
    // finish_restore or stop_restore joins the thread.
    job->worker = std::thread(stage_on_worker, std::ref(*job));
    show_notice("正在恢复音效板…");
}

bool restore_under_way() { return job != nullptr || !tidy_directory.empty(); }

bool wait_for_restore(unsigned timeout_ms) {
    // The deadline is absolute, so time spent dispatching messages counts against the timeout.
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    while (restore_under_way()) {
        if (GetTickCount64() >= end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Waits at most 10 ms or until new input arrives, so a posted report or the tidy timer is
        // handled promptly without spinning.
        if (restore_under_way()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}
