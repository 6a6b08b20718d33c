// The program's start sequence, message loop and exit procedure.
#include <windows.h>

#include <cstdlib>

#include "audio/audio_engine.h"
#include "audio/end_own_process.h"
#include "app/one_copy.h"
#include "app/start.h"
#include "board/main_window.h"
#include "board/program.h"
#include "core/platform/paths.h"
#include "core/store/effect_store.h"
#include "navbar/nav_bar.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

namespace {

// Destroys the global objects in the order they were made, the audio engine first: its teardown
// frees the audio library and ends the process, so nothing after it runs.
void exit_procedure() { delete program().audio_engine; }

int run_message_loop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything is made, registered or deployed.
    if (hand_over_to_running_copy()) return 0;
    Program& p = program();
    p.run_directory = run_directory();
    // Global objects live for the whole run; the exit procedure ends the process before any other
    // destructor would run.
    p.audio_engine = new AudioEngine();  // deploys bass.dll and lists the devices, or ends the process
    p.store = new EffectStore();
    p.main_skin = new SkinEngine();
    p.nav_bar = new NavBar();
    p.capture_skin = new SkinEngine();
    std::atexit(exit_procedure);
    skin_start();

    p.main_window = new MainWindow();
    if (!load_main_window(*p.main_window)) {
        p.audio_engine->set_exit_code(failed_start_exit_code);
        return static_cast<int>(failed_start_exit_code);
    }
    return run_message_loop();
}
