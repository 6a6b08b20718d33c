/*
 * A fixture that builds the program's global state the way a start does, then takes it down again.
 * start_program creates the store, main window, skins and nav bar and puts them into program()
 * before loading the main window. end_program stops audio, destroys the window, drains messages,
 * deletes each object and resets program(). restart runs both, keeping the same run directory.
 */
#include "tests/common/program_fixture.h"

#include <windows.h>

#include "app/start.h"
#include "audio/audio_engine.h"
#include "board/program.h"
#include "core/store/effect_store.h"
#include "navbar/nav_bar.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"
#include "tests/common/form_checks.h"
#include "tests/common/test_audio.h"

void ProgramFixture::prepare_run_directory() { CreateDirectoryW(music_folder().c_str(), nullptr); }

void ProgramFixture::SetUp() {
    // This is installed before the start, so an unknown control name met while loading the main
    // window fails the test.
    fail_on_unknown_control_names();
    prepare_run_directory();
    start_program();
}

void ProgramFixture::start_program() {
    store = new EffectStore();
    window = new MainWindow();
    Program& p = program();
    p.run_directory = run_dir.path();
    p.audio_engine = &engine();
    p.store = store;
    p.main_skin = new SkinEngine();
    p.nav_bar = new NavBar();
    p.capture_skin = new SkinEngine();
    skin_start();
    p.main_window = window;
    ASSERT_TRUE(load_main_window(*window));
    if (finish_start_at_once()) window->finish_start();
}

void ProgramFixture::end_program() {
    engine().stop();
    window->destroy();
    MSG msg;  // the main window posts WM_QUIT when it goes; a test program has no loop to end
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    }
    delete window;
    store->close_store();
    delete store;
    delete program().capture_skin;
    delete program().nav_bar;
    delete program().main_skin;
    // Resetting program() means the next start_program begins from a default Program.
    program() = Program{};
}

void ProgramFixture::TearDown() { end_program(); }

void ProgramFixture::restart() {
    end_program();
    start_program();
}
