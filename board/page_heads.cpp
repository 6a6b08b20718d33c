/*
 * Collects the music paths of a page's files and hands them to the audio engine to keep decoded;
 * keep_shown_page_heads applies it to the page the tab control shows.
 */
#include "board/page_heads.h"

#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "board/board_names.h"
#include "board/main_window.h"
#include "board/program.h"
#include "board/slot_files.h"

void keep_page_heads(int page) {
    Program& p = program();
    if (!p.audio_engine) return;
    std::vector<std::wstring> paths;
    for (const std::string& file : page_files(page)) paths.push_back(music_path(p.run_directory, file));
    p.audio_engine->keep_heads(paths);
}

void keep_shown_page_heads() {
    if (MainWindow* window = program().main_window) keep_page_heads(window->value(control::effect_pages));
}
