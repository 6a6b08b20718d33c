// Backing a board up into one archive and restoring it, on real folders: the round trip gives the
// same board; a damaged archive is refused with the board untouched; a restore whose process dies at
// any step leaves, once recovery has run as the next start runs it, a whole board: the old or the new.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <map>

#include "core/backup/board_backup.h"
#include "core/backup/board_restore.h"
#include "core/platform/file_io.h"
#include "core/store/effect_store.h"
#include "core/store/store_settings.h"
#include "core/text/utf16.h"
#include "tests/common/child_process.h"
#include "tests/common/temp_dir.h"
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
    EXPECT_EQ(RestoreOutcome::not_a_backup, restore_board_files(run.path(), scratch.file(L"不存在.zip")));
    EXPECT_EQ(old_board, board_in(run.path()));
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
