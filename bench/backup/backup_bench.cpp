// Prints what backing up and restoring a board costs: refusing an archive of 20,000 entries (more
// than a board uses), restoring the largest board of small effects (142), and backing up and
// restoring five effects of 240 MB each, past the limits the restore once had (256 MiB an entry,
// 1 GiB in all), with the process's peak memory beside it (files go piece by piece, never whole).
//   backup_bench [MB of each large effect, 240 by default]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/bench_clock.h"
#include "core/backup/board_backup.h"
#include "core/backup/board_restore.h"
#include "core/platform/file_io.h"
#include "core/platform/unique_handle.h"
#include "core/store/effect_store.h"
#include "core/store/store_settings.h"
#include "tests/common/temp_dir.h"
#include "tests/zip/zip_writer.h"

namespace {

constexpr int kBoardSlots = 142;

FieldAssignments effect(int slot, const std::string& file) {
    return {{field::slot, StoredNumber(slot)}, {field::title, "效果" + std::to_string(slot)}, {field::file, file}};
}

// A file of `size` bytes, written as a length (no data is written: it reads as zeros).
bool make_large_file(const std::wstring& path, uint64_t size) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    return file && SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.get());
}

// A board in `dir` whose store names `files` (slot 1 upwards), each made by `make`.
bool make_board(const std::wstring& dir, const std::vector<std::string>& files, uint64_t size_of_each) {
    CreateDirectoryW((dir + L"\\music").c_str(), nullptr);
    std::vector<FieldAssignments> records;
    for (size_t i = 0; i < files.size(); ++i) {
        records.push_back(effect(static_cast<int>(i) + 1, files[i]));
        std::wstring path = dir + L"\\music\\" + std::wstring(files[i].begin(), files[i].end());
        if (size_of_each < 4096 ? !write_file(path, std::vector<uint8_t>(size_of_each, 'x')) : !make_large_file(path, size_of_each)) return false;
    }
    return create_store(dir + L"\\yx.edb", store_password(), records);
}

double peak_megabytes() {
    PROCESS_MEMORY_COUNTERS counters{sizeof(counters)};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.PeakWorkingSetSize) / (1 << 20);
}

const char* name_of(RestoreOutcome outcome) { return outcome == RestoreOutcome::restored ? "restored" : "refused"; }

}  // namespace

int main(int argc, char** argv) {
    const uint64_t large_mb = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 240;
    TempDir run, source;

    // 20,000 entries of 1 KiB: refused from the archive's end record.
    {
        std::vector<TestEntry> entries = {{.name = "yx.edb", .data = "x"}};
        for (int i = 0; i < 20000; ++i) entries.push_back({.name = "music/" + std::to_string(i) + ".wav", .data = std::string(1024, 'a'), .method = 0});
        std::wstring many = source.file(L"many.zip");
        write_file(many, make_zip(entries));
        double t = now_ms();
        StagedRestore staged = stage_board_restore(run.path(), many);
        std::printf("%-58s %9.1f ms  (%s)\n", "restore of 20,000 entries of 1 KiB, refused", now_ms() - t,
                    staged.outcome == RestoreOutcome::too_many_entries ? "too many entries" : "NOT REFUSED");
    }

    // The largest board of small effects: 142 effects of 1 KiB.
    {
        TempDir board;
        std::vector<std::string> files;
        for (int i = 1; i <= kBoardSlots; ++i) files.push_back("e" + std::to_string(i) + ".wav");
        if (!make_board(board.path(), files, 1024)) return 1;
        std::wstring archive = source.file(L"small.zip");
        double t = now_ms();
        BackupResult backed_up = write_board_backup(board.path(), archive);
        double backup_ms = now_ms() - t;
        t = now_ms();
        StagedRestore staged = stage_board_restore(run.path(), archive);
        double stage_ms = now_ms() - t;
        t = now_ms();
        RestoreOutcome outcome = commit_board_restore(run.path(), staged.files);
        double commit_ms = now_ms() - t;
        remove_set_aside_board(run.path());
        std::printf("%-58s %9.1f ms\n", "backup of 142 effects of 1 KiB", backup_ms);
        std::printf("%-58s %9.1f ms  (%s%s)\n", "restore of 142 effects of 1 KiB: staging (a thread's)", stage_ms,
                    name_of(outcome), backed_up ? "" : ", backup failed");
        std::printf("%-58s %9.1f ms\n", "restore of 142 effects of 1 KiB: the swap (the window's)", commit_ms);
    }

    // Five large effects.
    {
        TempDir board;
        std::vector<std::string> files;
        for (int i = 1; i <= 5; ++i) files.push_back("large" + std::to_string(i) + ".wav");
        if (!make_board(board.path(), files, large_mb << 20)) return 1;
        std::wstring archive = source.file(L"large.zip");
        const double total_mb = 5.0 * static_cast<double>(large_mb);
        double t = now_ms();
        BackupResult backed_up = write_board_backup(board.path(), archive);
        double ms = now_ms() - t;
        std::printf("%-58s %9.1f ms  %6.0f MB/s  (%s)\n", ("backup of 5 effects of " + std::to_string(large_mb) + " MiB").c_str(), ms,
                    total_mb / (ms / 1000), backed_up ? "backed up" : "failed");
        t = now_ms();
        RestoreOutcome outcome = restore_board_files(run.path(), archive);
        ms = now_ms() - t;
        std::printf("%-58s %9.1f ms  %6.0f MB/s  (%s)\n", ("restore of 5 effects of " + std::to_string(large_mb) + " MiB").c_str(), ms,
                    total_mb / (ms / 1000), name_of(outcome));
        std::printf("%-58s %9.1f MB\n", "peak working set of the process", peak_megabytes());
    }
    return 0;
}
