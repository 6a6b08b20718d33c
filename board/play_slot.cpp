#include "board/play_slot.h"

#include <vector>

#include "audio/audio_engine.h"
#include "audio/prepared_files.h"
#include "board/board_names.h"
#include "board/effect_levels.h"
#include "board/live_settings.h"
#include "board/main_window.h"
#include "board/message_box.h"
#include "board/notice.h"
#include "board/program.h"
#include "board/program_store.h"
#include "board/slot_files.h"
#include "board/unplayable_marks.h"
#include "core/text/time_left.h"
#include "skin/controls/progress.h"

namespace {

constexpr UINT progress_period_ms = 50;
// The bar's fill in the last seconds of a long effect: amber, which black text reads well on.
constexpr COLORREF ending_fill_colour = RGB(255, 140, 0);

int selected_device(const MainWindow& window) {
    // An empty list has no item selected.
    int item = window.value(control::device_list);
    if (item < 0) return -1;  // the library's default device
    return static_cast<int>(window.item_value(control::device_list, item));
}

// The file last refused: clicked again and again, it brings its notice up once.
std::string refused_file;

// A file that is missing or that nothing decodes plays nothing. The host learns why without the
// show stopping: a notice that fades by itself, once in a row, and the button marked until its
// file changes. Every other effect stays playable meanwhile.
void tell_if_refused(int slot_index, const std::string& file, bool refused) {
    if (!refused || file.empty()) {
        refused_file.clear();
        clear_unplayable(slot_index);
        return;
    }
    mark_unplayable(slot_index, file);
    if (file == refused_file) return;
    refused_file = file;
    show_notice(unplayable_text(file));
}

// The time left on the bar while the effect sounds, in a warning colour near the end of a long one.
void show_time_left(MainWindow& window, const AudioEngine& audio, bool ended) {
    const bool sounding = !ended && audio.is_sounding();
    const TimeLeft left = sounding ? time_left(audio.position_seconds(), audio.length_seconds(), audio.loops()) : TimeLeft{};
    control_skins::ProgressOverlay overlay{left.text, std::nullopt};
    if (left.warning) overlay.fill_colour = ending_fill_colour;
    control_skins::set_progress_overlay(window.control(control::progress_bar), overlay);
}

}  // namespace

std::string unplayable_text(const std::string& name) { return "无法播放此音效文件：" + name; }

void show_unplayable(const std::string& name) {
    show_message_box(program().main_window->hwnd(), unplayable_text(name), std::nullopt, MB_OK);
}

void play_slot(int slot_index) {
    Program& p = program();
    MainWindow& window = *p.main_window;
    // A timer that runs at that period already keeps running: setting it again is a call to the
    // window system that the click would wait for.
    if (window.timer_period(control::progress_timer) != progress_period_ms)
        window.set_timer_period(control::progress_timer, progress_period_ms);
    if (std::optional<std::string> file = slot_file(slot_index)) {
        // Remembered by the engine, which applies it to the new stream before its first sample.
        p.audio_engine->set_volume(window.value(control::volume_slider));
        p.audio_engine->play_file(music_path(p.run_directory, *file), selected_device(window),
                                  slot_loops(slot_index), effect_gain(*file));
        tell_if_refused(slot_index, *file, p.audio_engine->stream() == 0);
    }
}

void prepare_board_effects() {
    std::vector<std::wstring> paths;
    for (const std::string& file : ProgramStore().effect_files()) paths.push_back(effect_file_path(file));
    prepare_files(std::move(paths));
}

void on_progress_tick() {
    Program& p = program();
    MainWindow& window = *p.main_window;
    AudioEngine& audio = *p.audio_engine;
    window.set_range(control::progress_bar, 0, audio.length());
    window.set_value(control::progress_bar, audio.position());
    // A loop passes its end at every seam without ending.
    const bool ended = window.value(control::progress_bar) == window.maximum(control::progress_bar) &&
                       !(audio.loops() && audio.is_sounding());
    if (ended) window.set_timer_period(control::progress_timer, 0);
    show_time_left(window, audio, ended);
}
