#pragma once
// The program's settings as typed values over settings.ini: each key with its range and default. A
// missing, malformed or out-of-range value reads as the key's default; writing keeps every other
// line of the document.
#include <string>
#include <string_view>

#include "core/settings/ini_document.h"

// A whole-number key and the values it may take.
struct IntKey {
    std::string_view section, key;
    int lowest, highest, fallback;
};

inline constexpr std::string_view kPlaybackSection = "playback";
inline constexpr IntKey kVolumeKey{kPlaybackSection, "volume", 1, 100, 50};
inline constexpr IntKey kMonitorVolumeKey{kPlaybackSection, "monitor_volume", 1, 100, 100};
inline constexpr IntKey kFadeOutKey{kPlaybackSection, "fade_out_ms", 0, 5000, 0};
inline constexpr IntKey kOverlapKey{kPlaybackSection, "overlap", 0, 1, 0};
// Every effect played at one loudness.
inline constexpr IntKey kNormaliseKey{kPlaybackSection, "normalise", 0, 1, 0};
inline constexpr std::string_view kDeviceKey = "device";
inline constexpr std::string_view kMonitorKey = "monitor";
// The commands' own settings: how long "全部淡出" fades, and the two commands' hotkeys (a
// combination as the button captions write it, "CTRL+ALT+S键"; empty: none).
inline constexpr std::string_view kCommandsSection = "commands";
inline constexpr IntKey kFadeAllKey{kCommandsSection, "fade_all_ms", 0, 10000, 2000};
inline constexpr std::string_view kStopAllHotkeyKey = "stop_all", kFadeAllHotkeyKey = "fade_all";
// Slots that may loop: the effect buttons and the hotkey-only slots.
inline constexpr int kFirstLoopSlot = 1, kLastLoopSlot = 140;
// A device name longer than this is no device's name.
inline constexpr size_t kMaxDeviceNameBytes = 512;

int read_int(const IniDocument& doc, const IntKey& key);
// `value` is written as it is when it lies in the key's range, else the key's default.
void write_int(IniDocument& doc, const IntKey& key, int value);

struct PlaybackSettings {
    std::string device;  // UTF-8 device name as the device list shows it; empty: the first device
    int volume = kVolumeKey.fallback;
    std::string monitor;  // empty: no monitor
    int monitor_volume = kMonitorVolumeKey.fallback;
    int fade_out_ms = kFadeOutKey.fallback;
    bool overlap = false;
    bool normalise = false;

    bool operator==(const PlaybackSettings&) const = default;
};

PlaybackSettings read_playback(const IniDocument& doc);
void write_playback(IniDocument& doc, const PlaybackSettings& settings);

// The section of one effect's own settings, "slot.N".
std::string slot_section(int slot);

// Whether the effect in `slot` repeats until stopped; false for a slot outside 1..140.
bool read_slot_loop(const IniDocument& doc, int slot);
void write_slot_loop(IniDocument& doc, int slot, bool loop);

// What a press of an effect's trigger does while the effect sounds.
enum class PressMode {
    restart,  // it starts again (the default)
    toggle,   // it stops, with the fade
    layer,    // a second copy sounds over it, whatever overlap says
};
inline constexpr double kLowestGainDb = -30.0, kHighestGainDb = 12.0;

// One effect's own playing choices, [slot.N] for N in 1..140; defaults outside that.
struct EffectChoices {
    bool loop = false;
    PressMode press = PressMode::restart;
    bool hold = false;     // sounds only while its trigger is held
    double gain_db = 0.0;  // on top of levelling and the volume

    bool operator==(const EffectChoices&) const = default;
};

EffectChoices read_effect_choices(const IniDocument& doc, int slot);
// Writes the keys that differ from what the document holds; nothing for a slot outside 1..140.
void write_effect_choices(IniDocument& doc, int slot, const EffectChoices& choices);
// The gain's text as the file holds it: "-6", "2.5" (at most two decimals).
std::string gain_db_text(double gain_db);
// A gain as a user writes it ("-6", "+3", "2.5", "-4.5dB"); false outside -30..+12 or not a number.
bool parse_gain_db(std::string_view text, double& gain_db);
