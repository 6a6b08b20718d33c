#pragma once
// The program's settings.ini in the run directory: read at start and put in force (the device list's
// choice by name, the slider, and the audio engine's monitor, fade and overlap), written durably
// whenever one of them changes. A missing or damaged file, or a bad value, means that setting's
// default: the program starts as it always has. A change that cannot be written (a full disk, a
// folder that may not be written, a file too large) stays in force for the run, and a notice says
// what failed: once for a run of failing saves, again after one that worked.
#include <functional>

#include "core/settings/ini_document.h"
#include "core/settings/playback_settings.h"

class MainWindow;

// Keeps the device list's choice and the slider's volume remembered from now on.
void connect_live_settings(MainWindow& window);

// Reads settings.ini and puts it in force, once the device list is filled: selects the remembered
// device (the first one when none is remembered or it is not listed), sets the slider, configures the
// engine, and starts measuring the effects' levels when they are to be levelled. At start, and again
// after a restore of the board replaced the file.
void reload_live_settings(MainWindow& window);

// Whether the slot's effect is set to repeat until stopped.
bool slot_loops(int slot);
// The slot's own playing choices (loop, press mode, hold, gain), and a change of them, written at once.
EffectChoices effect_choices(int slot);
void set_effect_choices(int slot, const EffectChoices& choices);


// The device number effects play on (-1: the library's default): the device list writes it when
// the user picks a device and when the settings are put in force; a play never reads the list.
int chosen_device();

// Whether effects are played at one loudness, and remembering a change of it.
bool remembered_normalise();
void remember_normalise(bool on);

// Sets it for the slot's next play and writes settings.ini.
void set_slot_loops(int slot, bool loop);

// The playback settings as remembered now.
PlaybackSettings remembered_playback();
// Puts the monitor, its level, the fade and overlap of `settings` in force in the audio engine at
// once and writes settings.ini when anything changed. Device and volume follow their controls.
void change_playback(const PlaybackSettings& settings);

// settings.ini as read at start with every change made since: for the settings of the layers above
// the board, which keep their own sections in the same file.
const IniDocument& live_settings_document();
// Applies `edit` to the document and writes settings.ini as every other change is written (a failure
// told once in a notice, the change in force for the run).
void change_live_settings(const std::function<void(IniDocument&)>& edit);
// Runs `listener` whenever settings.ini has been put in force again: at start, after a restore.
void on_live_settings_reload(std::function<void()> listener);
