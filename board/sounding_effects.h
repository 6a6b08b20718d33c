#pragma once
// Which effect each sounding stream plays: kept from the engine's reports (a stream started, a stream
// ended), never from the controls. The board's toggle and restart, the countdown on the buttons and
// push-to-talk ask it. On the main window's thread.
#include <cstdint>
#include <vector>

#include "audio/audio_engine.h"

struct SoundingEffect {
    uint32_t stream = 0;
    int slot = 0;
    bool cue = false;       // on the monitor alone
    bool stopping = false;  // asked to stop: fading out, or about to be reported ended
};

// A play of `slot` gave `stream`.
void note_effect_played(uint32_t stream, int slot, bool cue);
// The engine's report of `stream`.
void note_stream_report(uint32_t stream, StreamReport what);

// The board asked `stream` to stop (it may fade out for a while).
void note_effect_stopping(uint32_t stream);
// The streams that sound for `slot` and were not asked to stop (cues left out unless `cues`),
// oldest first.
std::vector<uint32_t> streams_of(int slot, bool cues = false);
// The cues that sound.
std::vector<uint32_t> sounding_cues();
// Every effect that sounds, in the order played.
const std::vector<SoundingEffect>& sounding_effects();
// Whether anything sounds on the main output (cues do not count).
bool main_output_sounding();
// Forgets everything (a test's fresh start).
void forget_sounding_effects();
