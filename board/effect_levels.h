#pragma once
// Every effect at one loudness ("音量均衡"): when it is on, an effect plays with the gain that brings
// its integrated loudness to -16 LUFS without its sample peak passing -1 dBFS. Levels are measured
// on a background thread, never on the click's path, and remembered in loudness.ini beside the store
// (by path below music\, size and last-write time, so a changed file is measured again). An effect
// without a level yet plays at its own level, and is levelled from the play after its measurement.
// While it is off nothing is measured.
#include <string>
#include <string_view>

inline constexpr std::string_view kNormaliseCaption = "音量均衡";

// Whether effects are levelled: settings.ini [playback] normalise.
bool normalise_on();
// The command of the menu item "音量均衡": turns levelling on or off and remembers it; gives the new
// state, which the item's check shows. Turned on, it has the board's effects measured.
bool toggle_normalise();

// At start, once settings.ini is read: reads loudness.ini and, with levelling on, has every effect
// of the board measured that has no level for its file as it is now.
void start_effect_levels();
// Has `file_part` (below music\) measured, with levelling on, unless its level is current.
void measure_effect_level(const std::string& file_part);
// The gain to play `file_part` with: 1 with levelling off or no current level (it is then measured).
float effect_gain(const std::string& file_part);

// Waits until nothing waits to be measured and what was measured is written; false at the timeout.
bool wait_for_effect_levels(unsigned timeout_ms);
