// A write interrupted at each of its points, by the death of the process that makes it, leaves the old
// store or the new one, whole; and a store written by one process opens in the next.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include "core/platform/file_io.h"
#include "core/platform/durable_write.h"
#include "core/store/effect_store.h"
#include "core/text/utf16.h"
#include "tests/common/child_process.h"
#include "tests/common/temp_dir.h"
#include "tests/store/store_fixture.h"

namespace {

constexpr int killed_exit_code = 99;
// The exit code a child ends with when the hook kills it; the parent asserts on it to tell a
// deliberate death from a child that failed on its own with codes 1 to 5.
WritePoint kill_point;

// TerminateProcess ends the process at once, with no unwinding and no destructors, so nothing
// after the chosen point is written, as in a real crash.
void die_at_kill_point(WritePoint point) {
    if (point == kill_point) TerminateProcess(GetCurrentProcess(), killed_exit_code);
}

// Child: retitles record 1 and sets its identifier, dying when a write reaches `point`.
int child_retitle(const std::wstring& path, const std::wstring& title, int point) {
    // kill_point is set before the hook is installed, so the hook never compares against an
    // earlier value.
    kill_point = static_cast<WritePoint>(point);
    set_write_point_hook(die_at_kill_point);
    EffectStore store;
    // Each failure returns its own code, so the parent's assertion shows which step failed.
    if (!store.open_store(path, test_password)) return 2;
    if (!store.write_field(field::identifier, 42)) return 3;
    // The parent expects the identifier 42 and the new title to appear together or not at all.
    if (!store.modify_record({{field::title, to_utf8(title)}})) return 4;
    return 0;
}

// Child: succeeds when record 1 carries the title and identifier given.
int child_check(const std::wstring& path, const std::wstring& title, int identifier) {
    EffectStore store;
    if (!store.open_store(path, test_password)) return 2;
    // Returns 0 only when both fields match and 5 otherwise.
    return text_field(store, field::title) == to_utf8(title) && integer_field(store, field::identifier) == identifier
               ? 0 : 5;
}


// Paths may hold spaces, and CommandLineToArgvW splits unquoted text at spaces.
std::wstring in_quotes(const std::wstring& s) { return L"\"" + s + L"\""; }

TEST(StoreCrash, AWriteKilledAtAnyPointLeavesTheOldOrTheNewStoreWhole) {
    struct Case {
        WritePoint point;
        const char* what;
        bool new_store;
    } cases[] = {
        {WritePoint::starting, "before anything is written", false},
        {WritePoint::temporary_created, "with an empty temporary file", false},
        {WritePoint::half_written, "with half the temporary file written", false},
        {WritePoint::fully_written, "before the flush", false},
        {WritePoint::flushed, "before the rename", false},
        {WritePoint::replaced, "after the rename", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, so a leftover temporary file from one case cannot
        // affect the next.
        TempDir dir;
        std::wstring path = dir.file(L"yx.edb");
        create_slots(path, {1, 2});
        int code = run_self(L"retitle " + in_quotes(path) + L" 新标题 " + std::to_wstring(static_cast<int>(c.point)));
        ASSERT_EQ(code, killed_exit_code);
        // A temporary file exists only from its creation until the rename. The starting case has
        // not made one yet, and after the rename it is gone.
        EXPECT_EQ(file_exists(temporary_path_of(path)), !c.new_store && c.point != WritePoint::starting);

        EffectStore store;
        ASSERT_TRUE(store.open_store(path, test_password));
        EXPECT_EQ(store.record_count(), 2);
        EXPECT_EQ(text_field(store, field::title), c.new_store ? "新标题" : "t1");
        EXPECT_EQ(integer_field(store, field::identifier), c.new_store ? 42 : 0);
        EXPECT_FALSE(file_exists(temporary_path_of(path)));  // the leftover is cleared
        // The recovered store must also accept a new write, read back through a separate store
        // object.
        ASSERT_TRUE(store.modify_record({{field::title, "after"}}));
        EXPECT_EQ(titles_on_disk(path), (std::vector<std::string>{"after", "t2"}));
    }
}

TEST(StoreCrash, AStoreWrittenByOneProcessOpensInTheNext) {
    TempDir dir;
    std::wstring path = dir.file(L"yx.edb");
    create_slots(path, {1});
    {
        EffectStore store;
        ASSERT_TRUE(store.open_store(path, test_password));
        ASSERT_TRUE(store.modify_record({{field::title, "父进程"}}));
        ASSERT_TRUE(store.write_field(field::identifier, 7));
        // The store is closed before the child runs, so the child opens a file no other object
        // holds.
        store.close_store();
    }
    EXPECT_EQ(run_self(L"check " + in_quotes(path) + L" 父进程 7"), 0);
    // A child that finishes its write: this process then reads what it wrote.
    EXPECT_EQ(run_self(L"retitle " + in_quotes(path) + L" 子进程 -1"), 0);
    EffectStore store;
    ASSERT_TRUE(store.open_store(path, test_password));
    EXPECT_EQ(text_field(store, field::title), "子进程");
    EXPECT_EQ(integer_field(store, field::identifier), 42);
}

}  // namespace

// Exactly five arguments (program, mode, path, text, number) mean this process is a child started
// by run_self. Any other command line runs the tests.
int main(int argc, char** argv) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args && count == 5) {
        std::wstring mode = args[1];
        std::wstring path = args[2], text = args[3];
        int number = _wtoi(args[4]);
        // The arguments are copied into wstrings first, so they can be freed before the child's
        // work runs.
        LocalFree(args);
        if (mode == L"retitle") return child_retitle(path, text, number);
        if (mode == L"check") return child_check(path, text, number);
        return 1;
    }
    LocalFree(args);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
