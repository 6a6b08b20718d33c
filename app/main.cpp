// The program's start sequence, message loop and exit procedure.
#include <windows.h>

#include <cstdlib>
#include <thread>

#include "audio/audio_engine.h"
#include "audio/end_own_process.h"
#include "app/command_hand_over.h"
#include "app/command_line_start.h"
#include "app/one_copy.h"
#include "app/start.h"
#include "board/main_window.h"
#include "board/program.h"
#include "board/program_store.h"
#include "core/platform/paths.h"
#include "core/store/effect_store.h"
#include "core/store/store_cipher.h"
#include "core/store/store_settings.h"
#include "navbar/nav_bar.h"
#include "ptt/push_to_talk.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

namespace {

// Destroys the global objects in the order they were made, the audio engine first: its teardown
// frees the audio library and ends the process, so nothing after it runs. A push-to-talk key still
// down goes up before that.
void exit_procedure() {
    ptt_release_now();
    delete program().audio_engine;
}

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
    const CommandLineRequest request = read_command_line();
    if (request.what != CommandLineRequest::What::start && request.what != CommandLineRequest::What::command)
        return answer_on_console(request);
    const bool has_command = request.what == CommandLineRequest::What::command;
    // Closing the running copy never starts one.
    if (has_command && request.command.kind == CommandKind::exit) return close_running_copy();
    const OtherCopy other_copy = has_command ? hand_command_to_running_copy(request.command) : hand_over_to_running_copy();
    if (other_copy == OtherCopy::handed_over) return 0;
    if (has_command) run_after_start(request.command);
    Program& p = program();
    p.run_directory = run_directory();
    // The store's key is the slowest step of a start: derived beside the engine and the window's
    // making; the store's first open (after the window is made) waits for it if it is not done.
    std::thread(derive_store_key, program_store_path(), store_password()).detach();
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
    tell_of_other_copy(other_copy);
    return run_message_loop();
}
