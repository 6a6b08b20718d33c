#pragma once
// A run of the program inside a test: the global objects around a real, shown main window whose
// run directory is a fresh folder. The created procedure runs as at a real start, so a test
// prepares the run directory (a store, effect files) before the window loads.
#include <gtest/gtest.h>

#include <string>

#include "board/main_window.h"
#include "tests/common/temp_dir.h"

class EffectStore;

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs before the main window loads. By default it creates an empty "music" folder, so that the
    // carried archive is not extracted; tests that want the first-run deployment override it.
    virtual void prepare_run_directory();
    // Whether SetUp runs what the start leaves to the message loop (hotkeys, the hidden pages) at once,
    // as a test program has no loop; a test of the start's order says no and runs the loop itself.
    virtual bool finish_start_at_once() const { return true; }

    // Ends the run and starts the program again on the run directory as it is now: the window shows
    // what a start on those files shows.
    void restart();

    std::wstring store_file() const { return run_dir.path() + L"/yx.edb"; }
    std::wstring music_folder() const { return run_dir.path() + L"\\music"; }

    TempDir run_dir;
    // The global objects and the window, made and loaded as a start makes them; and ended.
    void start_program();
    void end_program();

    EffectStore* store = nullptr;
    MainWindow* window = nullptr;
};
