/*
 * Plays the effect stored for a slot and shows its progress. play_slot gives 时钟1 a 50 ms period
 * and opens the store for the call. It finds the record whose slot field equals `slot` and hands
 * that record's file, below the run directory's music folder, to the audio engine on the device
 * chosen in 组合框1. on_progress_tick maps the engine's length and position onto 进度条1 and sets 时钟1's
 * period to 0 once the bar is full.
 */
#include "core/app/play_slot.h"

#include <variant>

#include "audio/audio_engine.h"
#include "core/app/main_window.h"
#include "core/app/program.h"
#include "core/store/effect_store.h"
#include "core/text/utf16.h"

namespace {

constexpr int effect_file_position = 3;
constexpr UINT progress_period_ms = 50;

int selected_device(const MainWindow& window) {
    int item = window.value("组合框1");
    if (item < 0 || window.item_count("组合框1") == 0) return -1;  // the library's default device
    return static_cast<int>(window.item_value("组合框1", item));
}

}  // namespace

void play_slot(int slot) {
    Program& p = program();
    MainWindow& window = *p.main_window;
    window.set_timer_period("时钟1", progress_period_ms);

    EffectStore& store = *p.store;
    store.open_store(p.run_directory + L"/yx.edb", store_password());
    // With no record for this slot nothing plays, but the store is still closed below.
    if (store.find_record(field_equals(field::slot, slot))) {
        std::optional<FieldValue> file = store.read_field(effect_file_position);
        // A missing field or a value that is not text leaves the name empty, so the path then ends
        // at the music folder.
        const std::string* name = file ? std::get_if<std::string>(&*file) : nullptr;
        std::wstring path = p.run_directory + L"\\music\\" + (name ? to_utf16(*name) : std::wstring());
        // Remembered by the engine, so the new stream starts at it from its first sample.
        p.audio_engine->set_volume(window.value("滑块条1"));
        p.audio_engine->play_file(path, selected_device(window));
        p.audio_engine->set_volume(window.value("滑块条1"));
    }
    store.close_store();
}

void on_progress_tick() {
    Program& p = program();
    MainWindow& window = *p.main_window;
    window.set_range("进度条1", 0, p.audio_engine->length());
    window.set_value("进度条1", p.audio_engine->position());
    // The period set to 0 here is set back to 50 ms by the next play_slot.
    if (window.value("进度条1") == window.maximum("进度条1")) window.set_timer_period("时钟1", 0);
}
