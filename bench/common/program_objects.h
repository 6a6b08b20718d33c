#pragma once
// The program's global objects made as its start makes them, for benches that load the real main
// window: its created procedure skins the window and fills the navigation bar, so both must exist.
#include <string>

#include "audio/audio_engine.h"
#include "board/main_window.h"
#include "board/program.h"
#include "core/store/effect_store.h"
#include "navbar/nav_bar.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

// Objects that live until the process ends (the audio engine's teardown would end it).
inline Program& make_program_objects(const std::wstring& run_directory) {
    Program& p = program();
    p.run_directory = run_directory;
    p.audio_engine = new AudioEngine();
    p.store = new EffectStore();
    p.main_skin = new SkinEngine();
    p.nav_bar = new NavBar();
    p.capture_skin = new SkinEngine();
    skin_start();
    p.main_window = new MainWindow();
    return p;
}
