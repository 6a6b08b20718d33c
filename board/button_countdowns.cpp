/*
 * Draws a countdown on each sounding effect button. Each update maps every sounding slot to a
 * stream, then clears buttons whose slot stopped sounding. It sets the time left and the played
 * fraction on the rest, and runs the countdown timer only while a button is lit.
 */
#include "board/button_countdowns.h"

#include <algorithm>
#include <map>
#include <set>

#include "audio/audio_engine.h"
#include "board/board_names.h"
#include "board/main_window.h"
#include "board/program.h"
#include "board/sounding_effects.h"
#include "core/text/time_left.h"
#include "skin/controls/buttons.h"

namespace {

// Four updates a second at least; at this period the fill moves smoothly.
constexpr UINT countdown_period_ms = 100;

// Slots whose buttons were given a countdown at the last update, so the next update can clear
// those no longer sounding.
std::set<int> lit_slots;

HWND button_of(int slot) { return program().main_window->control(control::effect_button(slot)); }

control_skins::ButtonCountdown countdown_of(uint32_t stream) {
    const AudioEngine& audio = *program().audio_engine;
    const double position = audio.position_seconds(stream), length = audio.length_seconds(stream);
    const TimeLeft left = time_left(position, length, audio.stream_loops(stream));
    control_skins::ButtonCountdown countdown;
    countdown.time_left = left.text;
    // A zero length gives an empty fill. For example, 3 s into a 12 s stream fills 0.25.
    countdown.fraction_played = length > 0 ? static_cast<float>(std::clamp(position / length, 0.0, 1.0)) : 0.0f;
    countdown.warning = left.warning;
    return countdown;
}

}  // namespace

void update_button_countdowns() {
    MainWindow& window = *program().main_window;
    // The newest copy of each effect button's effect on the main output; a cue lights nothing.
    std::map<int, uint32_t> newest;
    // When a slot appears more than once, the last one listed wins.
    for (const SoundingEffect& e : sounding_effects())
        if (!e.cue && slot::is_effect(e.slot)) newest[e.slot] = e.stream;
    for (int slot : lit_slots)
        if (!newest.contains(slot))
            if (HWND button = button_of(slot)) control_skins::set_button_countdown(button, std::nullopt);
    lit_slots.clear();
    for (const auto& [slot, stream] : newest) {
        if (HWND button = button_of(slot)) control_skins::set_button_countdown(button, countdown_of(stream));
        lit_slots.insert(slot);
    }
    // The period is set only when it differs from the current one; with no lit slot it is 0.
    const UINT period = lit_slots.empty() ? 0 : countdown_period_ms;
    if (window.timer_period(control::countdown_timer) != period) window.set_timer_period(control::countdown_timer, period);
}

void connect_button_countdowns(MainWindow& window) {
    lit_slots.clear();
    window.add_timer(std::string(control::countdown_timer));
    window.on_timer(control::countdown_timer, [] { update_button_countdowns(); });
}
