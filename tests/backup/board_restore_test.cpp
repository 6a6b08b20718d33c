// Backing a board up into one archive and restoring it, on real folders: the round trip gives the
// same board, only what its store names, whatever the sizes the backup takes; a damaged archive, one
// of more entries than a board uses, one that shrinks while it is read and a folder that fails are
// each refused with the board untouched and what failed told; staged files are on the disk before
// the journal; a restore whose process dies at any step leaves, once recovery has run as the next
// start runs it, a whole board: the old or the new.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <winioctl.h>

#include <algorithm>
#include <map>
#include <new>
#include <set>

#include "core/backup/board_backup.h"
#include "core/backup/board_restore.h"
#include "core/platform/file_io.h"
#include "core/platform/unique_handle.h"
#include "core/store/effect_store.h"
#include "core/store/store_settings.h"
#include "core/text/utf16.h"
#include "tests/common/child_process.h"
#include "tests/common/temp_dir.h"
#include "tests/common/unix_side.h"
#include "tests/zip/zip_writer.h"

namespace {

constexpr int killed_exit_code = 99;

using Board = std::map<std::wstring, std::vector<uint8_t>>;  // path below the run directory -> bytes

FieldAssignments effect(int slot, const std::string& title, const std::string& file) {
    return {{field::slot, StoredNumber(slot)}, {field::title, title}, {field::file, file}};
}

void put(const std::wstring& path, const std::string& text) {
    write_file(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// A board in `dir`: its store names `files` (with "sub\\" kept) and music\ holds them.
void make_board(const std::wstring& dir, const std::vector<std::pair<std::string, std::string>>& files, const std::string& settings) {
    CreateDirectoryW((dir + L"\\music").c_str(), nullptr);
    CreateDirectoryW((dir + L"\\music\\sub").c_str(), nullptr);
    std::vector<FieldAssignments> records;
    int slot = 1;
    for (const auto& [name, content] : files) {
        records.push_back(effect(slot++, name, name));
        put(dir + L"\\music\\" + to_utf16(name), content);
    }
    ASSERT_TRUE(create_store(dir + L"\\yx.edb", store_password(), records));
    if (!settings.empty()) put(dir + L"\\settings.ini", settings);
}

Board board_in(const std::wstring& dir) {
    Board board;
    for (const wchar_t* name : {L"yx.edb", L"settings.ini"})
        if (auto bytes = read_file(dir + L"\\" + name)) board[name] = *bytes;
    for (const std::wstring& f : files_below(dir + L"\\music")) board[L"music\\" + f] = *read_file(dir + L"\\music\\" + f);
    return board;
}

// What a restore leaves behind once it is over: nothing.
bool no_leftovers(const std::wstring& dir) {
    return !file_exists(dir + L"\\restore.journal") && !directory_exists(dir + L"\\restore.staged") &&
           !directory_exists(dir + L"\\restore.previous");
}

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

std::string text_of_file(const std::wstring& path) {
    std::vector<uint8_t> b = *read_file(path);
    return std::string(b.begin(), b.end());
}

// A file of `size` bytes that takes no room: a WAVE header, then nothing written (zeros).
void make_sparse_file(const std::wstring& path, uint64_t size) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    DWORD returned = 0;
    DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(file.get(), "RIFF....WAVE", 12, &put, nullptr));
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.get()));
}

// Whether two files hold the same bytes, read piece by piece.
bool same_content(const std::wstring& a, const std::wstring& b) {
    UniqueFile fa(CreateFileW(a.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    UniqueFile fb(CreateFileW(b.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!fa || !fb) return false;
    std::vector<char> pa(1 << 20), pb(1 << 20);
    for (;;) {
        DWORD ga = 0, gb = 0;
        if (!ReadFile(fa.get(), pa.data(), static_cast<DWORD>(pa.size()), &ga, nullptr) ||
            !ReadFile(fb.get(), pb.data(), static_cast<DWORD>(pb.size()), &gb, nullptr) || ga != gb)
            return false;
        if (ga == 0) return true;
        if (!std::equal(pa.begin(), pa.begin() + ga, pb.begin())) return false;
    }
}

// What the restore's hooks saw: the files flushed, and those flushed when the journal was written.
std::set<std::wstring> flushed, flushed_at_journal;
bool journal_reached = false;
void note_flushed(const std::wstring& path) { flushed.insert(path); }
void note_step(RestoreStep step) {
    if (step != RestoreStep::journal_written) return;
    journal_reached = true;
    flushed_at_journal = flushed;
}

class BoardRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The board in use, and another one, saved as an archive, that shares one file name with it.
        make_board(run.path(), {{"旧.wav", "old sound"}, {"共.wav", "shared, old"}, {"sub\\雨.wav", "rain"}}, "[playback]\r\nvolume=30\r\n");
        make_board(other.path(), {{"新.wav", "new sound"}, {"共.wav", "shared, new"}}, "[playback]\r\nvolume=80\r\n");
        archive = other.file(L"另一块.zip");
        ASSERT_TRUE(write_board_backup(other.path(), archive));
        old_board = board_in(run.path());
    }
    // The run directory as the archive leaves it: its own files, with the archive's over them.
    Board restored_board() const {
        Board b = old_board;
        for (auto& [path, bytes] : board_in(other.path())) b[path] = bytes;
        return b;
    }

    TempDir run, other;
    std::wstring archive;
    Board old_board;
};

TEST_F(BoardRestoreTest, ABackupHoldsTheStoreTheSettingsAndTheEffectsAndRoundTrips) {
    EXPECT_EQ((std::vector<std::string>{"yx.edb", "settings.ini", "music/旧.wav", "music/共.wav", "music/sub/雨.wav"}),
              board_entries(run.path()));
    std::wstring own = other.file(L"自己.zip");
    ASSERT_TRUE(write_board_backup(run.path(), own));
    // Everything of the board changed or gone, then restored from its own backup.
    put(run.path() + L"\\music\\共.wav", "changed");
    DeleteFileW((run.path() + L"\\music\\sub\\雨.wav").c_str());
    DeleteFileW((run.path() + L"\\settings.ini").c_str());
    DeleteFileW((run.path() + L"\\yx.edb").c_str());
    ASSERT_TRUE(create_store(run.path() + L"\\yx.edb", store_password(), {effect(9, "别的", "别的.wav")}));
    EXPECT_EQ(RestoreOutcome::restored, restore_board_files(run.path(), own));
    EXPECT_EQ(old_board, board_in(run.path()));
    EXPECT_TRUE(no_leftovers(run.path()));

    EXPECT_EQ(RestoreOutcome::restored, restore_board_files(run.path(), archive));
    EXPECT_EQ(restored_board(), board_in(run.path()));
    EXPECT_TRUE(no_leftovers(run.path()));
}

TEST_F(BoardRestoreTest, ADamagedBackupIsRefusedAndTheBoardIsUntouched) {
    std::vector<uint8_t> good = *read_file(archive);
    std::vector<uint8_t> store = *read_file(other.path() + L"\\yx.edb");
    std::string store_text(store.begin(), store.end());
    TempDir scratch;
    ASSERT_TRUE(create_store(scratch.file(L"wrong_kind.edb"), store_password(), {{{field::slot, StoredNumber(1)}, {field::title, StoredNumber(5)}}}));
    ASSERT_TRUE(create_store(scratch.file(L"unsafe_file.edb"), store_password(), {effect(1, "逃", "..\\..\\Windows\\x.wav")}));
    auto bytes_text = [](const std::wstring& path) {
        std::vector<uint8_t> b = *read_file(path);
        return std::string(b.begin(), b.end());
    };
    auto zip = [](std::vector<TestEntry> entries) { return make_zip(entries); };
    struct Case {
        const char* what;
        std::vector<uint8_t> archive;
    } cases[] = {
        {"a store that does not open", zip({{.name = "yx.edb", .data = "not a store at all"}, {.name = "music/新.wav", .data = "x"}})},
        {"a record of the wrong kind", zip({{.name = "yx.edb", .data = bytes_text(scratch.file(L"wrong_kind.edb"))}})},
        {"a record naming a file outside", zip({{.name = "yx.edb", .data = bytes_text(scratch.file(L"unsafe_file.edb"))}})},
        {"no store", zip({{.name = "settings.ini", .data = "[playback]\r\n"}, {.name = "music/新.wav", .data = "x"}})},
        {"an unsafe entry name", zip({{.name = "yx.edb", .data = store_text}, {.name = "music/../../逃.wav", .data = "x"}})},
        {"an absolute entry name", zip({{.name = "yx.edb", .data = store_text}, {.name = "C:/Windows/逃.dll", .data = "x"}})},
        {"a file that belongs to no board", zip({{.name = "yx.edb", .data = store_text}, {.name = "LanxiSoundboard.exe", .data = "x"}})},
        {"a truncated archive", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"the end record cut off", std::vector<uint8_t>(good.begin(), good.end() - 10)},
        {"not an archive", bytes_of("PK? no, just text")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring damaged = scratch.file(L"damaged.zip");
        write_file(damaged, c.archive);
        EXPECT_EQ(RestoreOutcome::not_a_backup, restore_board_files(run.path(), damaged));
        EXPECT_EQ(old_board, board_in(run.path()));
        EXPECT_TRUE(no_leftovers(run.path()));
    }
    EXPECT_EQ(RestoreOutcome::unreadable, restore_board_files(run.path(), scratch.file(L"不存在.zip")));
    EXPECT_EQ(old_board, board_in(run.path()));
}

TEST_F(BoardRestoreTest, OnlyWhatTheStoreNamesIsRestored) {
    std::vector<uint8_t> good = *read_file(archive);
    std::string store_text = text_of_file(other.path() + L"\\yx.edb");
    std::wstring extended = other.file(L"多.zip");
    write_file(extended, make_zip({{.name = "yx.edb", .data = store_text},
                                   {.name = "music/", .data = ""},
                                   {.name = "music/新.wav", .data = "new sound", .flags = utf8_name_flag},
                                   {.name = "music/未用.wav", .data = "named by no record", .flags = utf8_name_flag},
                                   {.name = "music/别处/多余.wav", .data = "nor this", .flags = utf8_name_flag}}));
    EXPECT_EQ(RestoreOutcome::restored, restore_board_files(run.path(), extended));
    EXPECT_TRUE(file_exists(run.path() + L"\\music\\新.wav"));
    EXPECT_FALSE(file_exists(run.path() + L"\\music\\未用.wav"));
    EXPECT_FALSE(directory_exists(run.path() + L"\\music\\别处"));
    EXPECT_TRUE(no_leftovers(run.path()));
}

TEST_F(BoardRestoreTest, AnArchiveOfMoreEntriesThanABoardUsesIsRefusedUnread) {
    std::vector<TestEntry> entries = {{.name = "yx.edb", .data = text_of_file(other.path() + L"\\yx.edb")}};
    for (int i = 0; i < 20000; ++i) entries.push_back({.name = "music/" + std::to_string(i) + ".wav", .data = std::string(1024, 'a'), .method = 0});
    std::wstring many = other.file(L"两万.zip");
    write_file(many, make_zip(entries));
    flushed.clear();
    set_staged_flush_hook(note_flushed);
    StagedRestore staged = stage_board_restore(run.path(), many);
    set_staged_flush_hook(nullptr);
    EXPECT_EQ(RestoreOutcome::too_many_entries, staged.outcome);
    EXPECT_TRUE(flushed.empty());  // nothing was written, not even the store
    EXPECT_EQ(old_board, board_in(run.path()));
    EXPECT_TRUE(no_leftovers(run.path()));
}

TEST_F(BoardRestoreTest, AnEntryWhoseDataIsDamagedIsToldSoAndTheBoardIsUntouched) {
    std::vector<uint8_t> bad = *read_file(archive);
    std::string needle = "new sound";
    auto at = std::search(bad.begin(), bad.end(), needle.begin(), needle.end());
    ASSERT_NE(bad.end(), at);
    *at ^= 1;
    std::wstring damaged = other.file(L"坏.zip");
    write_file(damaged, bad);
    EXPECT_EQ(RestoreOutcome::damaged, restore_board_files(run.path(), damaged));
    EXPECT_EQ(old_board, board_in(run.path()));
    EXPECT_TRUE(no_leftovers(run.path()));
}

// A backup holds what the board holds, and the restore takes what the backup wrote: a 272 MB effect,
// past the limits the restore once had (256 MiB an entry), goes out and comes back whole.
TEST_F(BoardRestoreTest, ABackupAboveTheOldRestoreLimitsRestores) {
    constexpr uint64_t kLarge = 272'000'000;
    make_sparse_file(other.path() + L"\\music\\大.wav", kLarge);
    ASSERT_TRUE(create_store(other.path() + L"\\big.edb", store_password(), {effect(1, "大", "大.wav")}));
    ASSERT_TRUE(MoveFileExW((other.path() + L"\\big.edb").c_str(), (other.path() + L"\\yx.edb").c_str(), MOVEFILE_REPLACE_EXISTING));
    ASSERT_TRUE(write_board_backup(other.path(), archive));
    EXPECT_EQ(RestoreOutcome::restored, restore_board_files(run.path(), archive));
    EXPECT_TRUE(same_content(other.path() + L"\\music\\大.wav", run.path() + L"\\music\\大.wav"));
    EXPECT_TRUE(no_leftovers(run.path()));
}

TEST_F(BoardRestoreTest, TheBackupRefusesWhatTheFormatCannotHoldNamingTheFile) {
    make_sparse_file(run.path() + L"\\music\\共.wav", (uint64_t{1} << 32) + 10);
    std::wstring target = other.file(L"过大.zip");
    BackupResult result = write_board_backup(run.path(), target);
    EXPECT_EQ(BackupOutcome::file_too_large, result.outcome);
    EXPECT_EQ("music/共.wav", result.entry);
    EXPECT_FALSE(file_exists(target));
    EXPECT_FALSE(file_exists(target + L".new"));
}

void fail_to_allocate(const std::string& entry) {
    if (entry.starts_with("music/")) throw std::bad_alloc();
}

TEST_F(BoardRestoreTest, AFailedAllocationLeavesNoPartialArchive) {
    std::wstring target = other.file(L"内存.zip");
    set_backup_entry_hook(fail_to_allocate);
    BackupResult result = write_board_backup(run.path(), target);
    set_backup_entry_hook(nullptr);
    EXPECT_EQ(BackupOutcome::out_of_memory, result.outcome);
    EXPECT_EQ("music/旧.wav", result.entry);
    EXPECT_FALSE(file_exists(target));
    EXPECT_FALSE(file_exists(target + L".new"));
}

// The archive shrinks while the restore reads it (a stick pulled, a share gone, another program),
// from the Linux side: the restore says it could not read it, and the board is as it was.
TEST_F(BoardRestoreTest, AnArchiveThatShrinksWhileReadIsUnreadableAndTheBoardUntouched) {
    std::string large(32 << 20, 'x');
    std::wstring shrinking = other.file(L"缩.zip");
    write_file(shrinking, make_zip({{.name = "yx.edb", .data = text_of_file(other.path() + L"\\yx.edb")},
                                    {.name = "music/新.wav", .data = large, .method = 0, .flags = utf8_name_flag}}));
    const std::string truncate = "truncate -s 4096 " + shell_quoted(unix_path(shrinking));
    if (unix_path(shrinking).empty()) GTEST_SKIP() << "needs Wine";
    bool truncated = false;
    StagedRestore staged = stage_board_restore(run.path(), shrinking, [&](uint64_t, uint64_t) {
        if (!truncated) truncated = run_unix(truncate);
        return true;
    });
    ASSERT_TRUE(truncated);
    EXPECT_EQ(RestoreOutcome::unreadable, staged.outcome);
    EXPECT_EQ(old_board, board_in(run.path()));
    EXPECT_TRUE(no_leftovers(run.path()));
}

// Power lost right after a restore must not find a new store of zeros with the old one gone: every
// staged file is flushed to the disk before the journal is written (and the old board goes after
// the journal).
TEST_F(BoardRestoreTest, StagedFilesAreOnTheDiskBeforeTheJournalIsWritten) {
    flushed.clear();
    journal_reached = false;
    set_staged_flush_hook(note_flushed);
    set_restore_step_hook(note_step);
    EXPECT_EQ(RestoreOutcome::restored, restore_board_files(run.path(), archive));
    set_restore_step_hook(nullptr);
    set_staged_flush_hook(nullptr);
    ASSERT_TRUE(journal_reached);
    std::set<std::wstring> staged;
    for (const auto& [path, bytes] : board_in(other.path())) staged.insert(run.path() + L"\\restore.staged\\" + path);
    EXPECT_EQ(staged, flushed_at_journal);
}

// Folders that fail as real ones do (a full volume, a folder that refuses writing): each outcome
// says which, a good archive is never called bad, nothing half-written stays, the board is as it was.
TEST_F(BoardRestoreTest, AFailingFolderSaysWhatFailedAndLeavesTheBoardAsItWas) {
    TempDir small_dir, locked_dir;
    SmallVolume small(small_dir.path(), 1 << 20);
    std::string big(2 << 20, 'b');
    put(run.path() + L"\\music\\共.wav", big);
    old_board = board_in(run.path());
    {
        UnwritableFolder locked(locked_dir.path());
        if (!small.active() || !locked.active()) GTEST_SKIP() << "needs root under Wine to mount a volume and lock a folder";
        BackupResult full = write_board_backup(run.path(), small_dir.file(L"板.zip"));
        EXPECT_EQ(BackupOutcome::disk_full, full.outcome);
        EXPECT_TRUE(files_below(small_dir.path()).empty());
        EXPECT_EQ(BackupOutcome::not_writable, write_board_backup(run.path(), locked_dir.file(L"板.zip")).outcome);
    }
    {
        UnwritableFolder locked_run(run.path());
        EXPECT_EQ(RestoreOutcome::not_writable, restore_board_files(run.path(), archive));
    }
    EXPECT_EQ(old_board, board_in(run.path()));
    EXPECT_TRUE(no_leftovers(run.path()));

    // A board on the full volume: the archive's files do not fit, and nothing is written.
    std::wstring own = other.file(L"自己.zip");
    ASSERT_TRUE(write_board_backup(run.path(), own));
    make_board(small_dir.path(), {{"小.wav", "small"}}, "");
    Board small_board = board_in(small_dir.path());
    StagedRestore staged = stage_board_restore(small_dir.path(), own);
    EXPECT_EQ(RestoreOutcome::no_room, staged.outcome);
    EXPECT_GT(staged.needed, staged.available);
    EXPECT_EQ(small_board, board_in(small_dir.path()));
    EXPECT_TRUE(no_leftovers(small_dir.path()));
}

// Child: restores, dying at the `kill_at`-th step the restore reaches.
int kill_at = 0, steps = 0;
void die_at_step(RestoreStep) {
    if (++steps == kill_at) TerminateProcess(GetCurrentProcess(), killed_exit_code);
}
int child_restore(const std::wstring& run_directory, const std::wstring& archive_path, int step) {
    kill_at = step;
    set_restore_step_hook(die_at_step);
    return restore_board_files(run_directory, archive_path) == RestoreOutcome::restored ? 0 : 2;
}


TEST_F(BoardRestoreTest, ARestoreKilledAtAnyStepLeavesAWholeBoardAtTheNextStart) {
    // Staged, journal written, three files set aside (store, settings, 共.wav), four put in place,
    // completed: the old board up to the last file put in place, the new one from completion on.
    const int completed_step = 1 + 1 + 3 + 4 + 1;
    const Board old_one = old_board, new_one = restored_board();
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        int code = run_self(L"restore \"" + run.path() + L"\" \"" + archive + L"\" " + std::to_wstring(step));
        recover_board_restore(run.path());  // what the next start does first
        EXPECT_TRUE(no_leftovers(run.path()));
        Board after = board_in(run.path());
        if (code == 0) {  // the restore ran to its end without reaching the step
            EXPECT_EQ(completed_step + 1, step);
            EXPECT_EQ(new_one, after);
            break;
        }
        ASSERT_EQ(killed_exit_code, code);
        ASSERT_LE(step, completed_step);
        EXPECT_EQ(step < completed_step ? old_one : new_one, after);
        // Back to the old board for the next round.
        if (after != old_one) {
            for (const auto& [path, bytes] : old_one) write_file(run.path() + L"\\" + path, bytes);
            DeleteFileW((run.path() + L"\\music\\新.wav").c_str());
        }
        ASSERT_EQ(old_one, board_in(run.path()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args && count == 5 && std::wstring(args[1]) == L"restore") {
        std::wstring run_directory = args[2], archive_path = args[3];
        int step = _wtoi(args[4]);
        LocalFree(args);
        return child_restore(run_directory, archive_path, step);
    }
    LocalFree(args);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
