#include "board/page_heads.h"

#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "board/board_names.h"
#include "board/main_window.h"
#include "board/program.h"
#include "board/program_store.h"
#include "core/store/effect_record.h"

void keep_page_heads(int page) {
    if (page < 0 || page >= slot::pages) return;
    const int first = slot::first_effect + page * slot::per_page, last = first + slot::per_page - 1;
    Program& p = program();
    if (!p.audio_engine) return;
    std::vector<std::wstring> paths;
    {
        ProgramStore store;
        store.walk([&](int record) {
            const int slot_index = store.integer(record, field::slot);
            if (slot_index < first || slot_index > last) return false;
            const std::string file = store.text(record, field::file);
            if (!file.empty()) paths.push_back(music_path(p.run_directory, file));
            return false;
        });
    }
    p.audio_engine->keep_heads(paths);
}

void keep_shown_page_heads() {
    if (MainWindow* window = program().main_window) keep_page_heads(window->value(control::effect_pages));
}
