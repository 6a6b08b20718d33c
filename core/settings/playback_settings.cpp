/*
 * Maps typed settings onto settings.ini keys through IniDocument's get and set, with an IntKey
 * giving each whole-number key its range and fallback. read_int and write_int carry the playback,
 * loop and per-slot values: a read value outside the range turns into the fallback, and a written
 * one outside it is replaced by the fallback before it is set. Each effect's own choices live in a
 * "slot.N" section. write_effect_choices reads the slot first and sets only the keys whose value
 * changed, so a choice equal to what the document already reads, a default included, adds no line.
 */
#include "core/settings/playback_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string slot_section(int slot) { return "slot." + std::to_string(slot); }

namespace {

// IntKey holds the section as a string_view into `section`, so the string must outlive the key it
// returns.
IntKey loop_key(const std::string& section) { return IntKey{section, "loop", 0, 1, 0}; }

// A device name: a line of text of sensible length; anything else reads as "none chosen".
std::string read_name(const IniDocument& doc, std::string_view key) {
    // A missing key reads as empty, which already means "none chosen". An overlong name is dropped
    // whole rather than cut.
    std::string name = doc.get(kPlaybackSection, key).value_or("");
    return name.size() <= kMaxDeviceNameBytes ? name : std::string();
}

}  // namespace

int read_int(const IniDocument& doc, const IntKey& key) {
    std::optional<std::string> text = doc.get(key.section, key.key);
    if (!text || text->empty()) return key.fallback;
    const char* first = text->data();
    const char* last = first + text->size();
    if (*first == '+') ++first;  // from_chars takes a minus sign only
    int value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // For volume, "+42" parses to 42 and is kept. "150" lies above 100, and "4.5" stops at the
    // '.', so both give the fallback 50.
    if (error != std::errc() || end != last || value < key.lowest || value > key.highest) return key.fallback;
    return value;
}

void write_int(IniDocument& doc, const IntKey& key, int value) {
    // An out-of-range value becomes the fallback, not the nearest bound, so a volume of 0 is
    // written as 50 and not as 1.
    if (value < key.lowest || value > key.highest) value = key.fallback;
    doc.set(key.section, key.key, std::to_string(value));
}

PlaybackSettings read_playback(const IniDocument& doc) {
    PlaybackSettings s;
    s.device = read_name(doc, kDeviceKey);
    s.volume = read_int(doc, kVolumeKey);
    s.monitor = read_name(doc, kMonitorKey);
    s.monitor_volume = read_int(doc, kMonitorVolumeKey);
    s.fade_out_ms = read_int(doc, kFadeOutKey);
    s.overlap = read_int(doc, kOverlapKey) != 0;
    s.normalise = read_int(doc, kNormaliseKey) != 0;
    return s;
}

void write_playback(IniDocument& doc, const PlaybackSettings& s) {
    // An overlong name is written as empty, the same as read_name would read it, so what is
    // written reads back unchanged.
    doc.set(kPlaybackSection, kDeviceKey, s.device.size() <= kMaxDeviceNameBytes ? s.device : std::string());
    write_int(doc, kVolumeKey, s.volume);
    doc.set(kPlaybackSection, kMonitorKey, s.monitor.size() <= kMaxDeviceNameBytes ? s.monitor : std::string());
    write_int(doc, kMonitorVolumeKey, s.monitor_volume);
    write_int(doc, kFadeOutKey, s.fade_out_ms);
    write_int(doc, kOverlapKey, s.overlap ? 1 : 0);
    write_int(doc, kNormaliseKey, s.normalise ? 1 : 0);
}

bool read_slot_loop(const IniDocument& doc, int slot) {
    if (slot < kFirstLoopSlot || slot > kLastLoopSlot) return false;
    std::string section = slot_section(slot);
    return read_int(doc, loop_key(section)) != 0;
}

void write_slot_loop(IniDocument& doc, int slot, bool loop) {
    if (slot < kFirstLoopSlot || slot > kLastLoopSlot) return;
    std::string section = slot_section(slot);
    write_int(doc, loop_key(section), loop ? 1 : 0);
}

namespace {

constexpr std::string_view kPressKey = "press", kHoldKey = "hold", kGainKey = "gain_db";
// The one table behind both directions. read_press compares the trimmed value exactly, so "Toggle"
// reads as restart.
constexpr std::array<std::pair<PressMode, std::string_view>, 3> press_names{{
    {PressMode::restart, "restart"}, {PressMode::toggle, "toggle"}, {PressMode::layer, "layer"}}};

PressMode read_press(const IniDocument& doc, const std::string& section) {
    std::string text = doc.get(section, kPressKey).value_or("");
    for (const auto& [mode, name] : press_names)
        if (text == name) return mode;
    return PressMode::restart;
}

std::string_view press_name(PressMode mode) {
    for (const auto& [m, name] : press_names)
        if (m == mode) return name;
    // This line gives "restart" for a value outside the three listed modes.
    return press_names[0].second;
}

}  // namespace

// %.2f rounds first, so 2.499 gives "2.50" and then "2.5". The zero-stripping stops at the '.'
// that %.2f always writes, so "10.00" becomes "10". A small negative such as -0.001 gives "-0.00",
// which strips to "-0" and is written as "0".
std::string gain_db_text(double gain_db) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", gain_db);
    std::string t(text);
    // "-6.00" reads "-6", "2.50" reads "2.5".
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t == "-0" ? "0" : t;
}

// Trailing spaces and the letters d and b in either case are stripped first. Leading spaces and
// one '+' go next, since from_chars takes neither. For example, "+3 dB" becomes "3", which gives
// 3.0.
bool parse_gain_db(std::string_view text, double& gain_db) {
    std::string t(text);
    while (!t.empty() && (t.back() == ' ' || t.back() == 'b' || t.back() == 'B' || t.back() == 'd' || t.back() == 'D')) t.pop_back();
    size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    t.erase(0, first);
    if (t[0] == '+') t.erase(0, 1);
    double value = 0;
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Checking t.empty() here rejects a lone "+". isfinite rejects "inf" and "nan", which
    // from_chars does accept.
    if (t.empty() || error != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return false;
    // On any false result gain_db is left as it was.
    if (value < kLowestGainDb || value > kHighestGainDb) return false;
    gain_db = value;
    return true;
}

EffectChoices read_effect_choices(const IniDocument& doc, int slot) {
    EffectChoices c;
    if (slot < kFirstLoopSlot || slot > kLastLoopSlot) return c;
    const std::string section = slot_section(slot);
    c.loop = read_int(doc, loop_key(section)) != 0;
    c.press = read_press(doc, section);
    c.hold = read_int(doc, IntKey{section, kHoldKey, 0, 1, 0}) != 0;
    double gain = 0;
    // A missing or bad gain leaves the gain at its default of 0.
    if (parse_gain_db(doc.get(section, kGainKey).value_or(""), gain)) c.gain_db = gain;
    return c;
}

void write_effect_choices(IniDocument& doc, int slot, const EffectChoices& choices) {
    if (slot < kFirstLoopSlot || slot > kLastLoopSlot) return;
    // The slot's current reading is the baseline, so only the keys that differ from it are set.
    const EffectChoices now = read_effect_choices(doc, slot);
    const std::string section = slot_section(slot);
    if (now.loop != choices.loop) write_int(doc, loop_key(section), choices.loop ? 1 : 0);
    if (now.press != choices.press) doc.set(section, kPressKey, std::string(press_name(choices.press)));
    if (now.hold != choices.hold) write_int(doc, IntKey{section, kHoldKey, 0, 1, 0}, choices.hold ? 1 : 0);
    // Stored text carries at most two decimals, so a choice of 2.504 is written as "2.5" and reads
    // back as 2.5.
    if (now.gain_db != choices.gain_db) doc.set(section, kGainKey, gain_db_text(std::clamp(choices.gain_db, kLowestGainDb, kHighestGainDb)));
}
