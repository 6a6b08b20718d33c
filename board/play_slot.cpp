#include "board/play_slot.h"

#include "audio/audio_engine.h"
#include "board/board_names.h"
#include "board/effect_levels.h"
#include "board/live_settings.h"
#include "board/main_window.h"
#include "board/message_box.h"
#include "board/program.h"
#include "board/program_store.h"
#include "core/store/effect_store.h"
#include "core/text/utf16.h"

namespace {

constexpr UINT progress_period_ms = 50;

int selected_device(const MainWindow& window) {
    int item = window.value(control::device_list);
    if (item < 0 || window.item_count(control::device_list) == 0) return -1;  // the library's default device
    return static_cast<int>(window.item_value(control::device_list, item));
}

// The file last refused: clicked again and again, it brings its message up once.
std::string refused_file;

// The slot's file as stored (below "music"); nothing when the slot has no record.
std::optional<std::string> slot_file(int slot_index) {
    ProgramStore store;
    int record = store.find_first(field::slot, slot_index);
    if (!record) return std::nullopt;
    return store.text(record, field::file);
}

// A file that is missing or that nothing decodes plays nothing; the user learns why, once.
void tell_if_refused(const std::string& file, bool refused) {
    if (!refused || file.empty()) {
        refused_file.clear();
        return;
    }
    if (file == refused_file) return;
    refused_file = file;
    show_unplayable(file);
}

}  // namespace

void show_unplayable(const std::string& name) {
    show_message_box(program().main_window->hwnd(), "无法播放此音效文件：" + name, std::nullopt, MB_OK);
}

void play_slot(int slot_index) {
    Program& p = program();
    MainWindow& window = *p.main_window;
    window.set_timer_period(control::progress_timer, progress_period_ms);
    if (std::optional<std::string> file = slot_file(slot_index)) {
        // Remembered by the engine, so the new stream starts at it from its first sample.
        p.audio_engine->set_volume(window.value(control::volume_slider));
        p.audio_engine->play_file(p.run_directory + L"\\music\\" + to_utf16(*file), selected_device(window),
                                  slot_loops(slot_index), effect_gain(*file));
        p.audio_engine->set_volume(window.value(control::volume_slider));
        tell_if_refused(*file, p.audio_engine->stream() == 0);
    }
}

void on_progress_tick() {
    Program& p = program();
    MainWindow& window = *p.main_window;
    window.set_range(control::progress_bar, 0, p.audio_engine->length());
    window.set_value(control::progress_bar, p.audio_engine->position());
    if (window.value(control::progress_bar) == window.maximum(control::progress_bar))
        window.set_timer_period(control::progress_timer, 0);
}
