/*
 * Keeps two lists fed by the engine's reports: `sounding`, the effects now playing in play order,
 * and `ended`, the last 32 that ended. An ended report moves an entry from sounding to ended. Any
 * other report for a stream found only in ended moves it back with its stopping flag cleared.
 * Queries filter sounding by slot, cue and stopping.
 */
#include "board/sounding_effects.h"

#include <algorithm>
#include <deque>

namespace {

std::vector<SoundingEffect> sounding;
// Streams that ended lately, with their slots: "继续" may bring one back.
constexpr size_t kRememberedEnded = 32;
std::deque<SoundingEffect> ended;

}  // namespace

void note_effect_played(uint32_t stream, int slot, bool cue) {
    if (stream == 0) return;
    // A stream reported played again replaces its old entry, so each stream appears once, at the
    // end.
    std::erase_if(sounding, [stream](const SoundingEffect& e) { return e.stream == stream; });
    sounding.push_back(SoundingEffect{stream, slot, cue});
}

void note_stream_report(uint32_t stream, StreamReport what) {
    auto same = [stream](const SoundingEffect& e) { return e.stream == stream; };
    if (what == StreamReport::ended) {
        auto it = std::find_if(sounding.begin(), sounding.end(), same);
        if (it == sounding.end()) return;
        ended.push_back(*it);
        // The oldest entry goes: the 33rd ending pushes out the first one remembered.
        if (ended.size() > kRememberedEnded) ended.pop_front();
        sounding.erase(it);
        return;
    }
    // A report for a stream that already sounds changes nothing.
    if (std::any_of(sounding.begin(), sounding.end(), same)) return;
    auto it = std::find_if(ended.begin(), ended.end(), same);
    // A stream played outside the board (a test's, a measurement's) is none of the board's effects.
    if (it == ended.end()) return;
    // A brought-back stream counts as not asked to stop, so streams_of lists it again.
    it->stopping = false;
    sounding.push_back(*it);
    ended.erase(it);
}

void note_effect_stopping(uint32_t stream) {
    for (SoundingEffect& e : sounding)
        if (e.stream == stream) e.stopping = true;
}

std::vector<uint32_t> streams_of(int slot, bool cues) {
    std::vector<uint32_t> streams;
    for (const SoundingEffect& e : sounding)
        if (e.slot == slot && !e.stopping && (cues || !e.cue)) streams.push_back(e.stream);
    return streams;
}

std::vector<uint32_t> sounding_cues() {
    std::vector<uint32_t> streams;
    for (const SoundingEffect& e : sounding)
        if (e.cue) streams.push_back(e.stream);
    return streams;
}

const std::vector<SoundingEffect>& sounding_effects() { return sounding; }

bool main_output_sounding() {
    return std::any_of(sounding.begin(), sounding.end(), [](const SoundingEffect& e) { return !e.cue; });
}

void forget_sounding_effects() {
    sounding.clear();
    ended.clear();
}
