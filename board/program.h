#pragma once
// The global objects of a run. The start sequence creates them in this order and they live until
// the process ends; tests set them up the same way around a window of their own.
#include <string>

class AudioEngine;
class EffectStore;
class MainWindow;

struct Program {
    std::wstring run_directory;  // where "yx.edb" and "music" live; the program file's directory
    AudioEngine* audio_engine = nullptr;
    EffectStore* store = nullptr;
    MainWindow* main_window = nullptr;
};

Program& program();
