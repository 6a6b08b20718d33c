#pragma once
// The global objects of a run. The start sequence creates them in this order and they live until
// the process ends; tests set them up the same way around a window of their own.
#include <string>

class AudioEngine;
class EffectStore;
class MainWindow;
class NavBar;
class SkinEngine;

struct Program {
    std::wstring run_directory;  // where "yx.edb" and "music" live; the program file's directory
    AudioEngine* audio_engine = nullptr;
    EffectStore* store = nullptr;
    SkinEngine* main_skin = nullptr;     // the main window's skin
    NavBar* nav_bar = nullptr;           // the page switcher at the top of the main window
    SkinEngine* capture_skin = nullptr;  // the capture window's skin; the theme is shared
    MainWindow* main_window = nullptr;
};

Program& program();

// An effect's file: `run_directory` + "\music\" + the file part the store holds (UTF-8).
std::wstring music_path(const std::wstring& run_directory, const std::string& file_part);
