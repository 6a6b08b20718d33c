#include "board/play_slot.h"

#include <cmath>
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
#include "board/sounding_effects.h"
#include "board/command_path.h"
#include "board/unplayable_marks.h"
#include "core/text/time_left.h"
#include "skin/controls/progress.h"

namespace {

constexpr UINT progress_period_ms = 50;
// The bar's fill in the last seconds of a long effect: amber, which black text reads well on.
constexpr COLORREF ending_fill_colour = RGB(255, 140, 0);

// A gain in decibels as a factor of the samples.
float gain_from_db(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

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

uint32_t play_slot_as(int slot_index, PlayAs how) {
    Program& p = program();
    MainWindow& window = *p.main_window;
    // A timer that runs at that period already keeps running: setting it again is a call to the
    // window system that the click would wait for.
    if (how != PlayAs::cue && window.timer_period(control::progress_timer) != progress_period_ms)
        window.set_timer_period(control::progress_timer, progress_period_ms);
    AudioEngine& audio = *p.audio_engine;
    // A cue is heard on the monitor alone: without one there is nothing to play it on.
    if (how == PlayAs::cue && !audio.has_monitor()) return 0;
    std::optional<std::string> file = slot_file(slot_index);
    if (!file) return 0;
    const EffectChoices choices = effect_choices(slot_index);
    PlayOptions options;
    options.loop = choices.loop;
    options.gain = effect_gain(*file) * gain_from_db(choices.gain_db);
    options.monitor_only = how == PlayAs::cue;
    // Cues go on whatever the main output does; a layer over the slot's own copies.
    options.spared = sounding_cues();
    if (how == PlayAs::layer)
        for (uint32_t stream : streams_of(slot_index)) options.spared.push_back(stream);
    audio.play_file(music_path(p.run_directory, *file), chosen_device(), options);
    const uint32_t stream = audio.last_played();
    tell_if_refused(slot_index, *file, stream == 0);
    note_effect_played(stream, slot_index, how == PlayAs::cue);
    return stream;
}

void play_slot(int slot_index) { run_command(Command{CommandKind::play, slot_index}); }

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
