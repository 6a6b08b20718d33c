#include "core/settings/playback_settings.h"

#include <charconv>

namespace {

std::string slot_section(int slot) { return "slot." + std::to_string(slot); }

IntKey loop_key(const std::string& section) { return IntKey{section, "loop", 0, 1, 0}; }

// A device name: a line of text of sensible length; anything else reads as "none chosen".
std::string read_name(const IniDocument& doc, std::string_view key) {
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
    if (error != std::errc() || end != last || value < key.lowest || value > key.highest) return key.fallback;
    return value;
}

void write_int(IniDocument& doc, const IntKey& key, int value) {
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
