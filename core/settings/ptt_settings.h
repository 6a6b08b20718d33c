#pragma once
// Push-to-talk in settings.ini: the key the board holds down while an effect sounds on the main output
// (so that a voice or game program sends it), whether it is held or tapped, and how long before the
// first sample and after the last one. A missing or bad value reads as its default; "key" empty or
// not a key's name means push-to-talk is off.
#include <string>
#include <string_view>

#include "core/settings/ini_document.h"
#include "core/settings/playback_settings.h"

inline constexpr std::string_view kPttSection = "ptt";
inline constexpr std::string_view kPttKeyKey = "key";
inline constexpr std::string_view kPttModeKey = "mode";
inline constexpr IntKey kPttLeadKey{kPttSection, "lead_ms", 0, 500, 150};
inline constexpr IntKey kPttTailKey{kPttSection, "tail_ms", 0, 2000, 300};

enum class PttMode {
    hold,  // down for the whole time an effect sounds
    tap,   // one press and release at the start, another after the end: for keys that toggle a microphone
};
inline constexpr std::string_view kPttHoldText = "hold";
inline constexpr std::string_view kPttTapText = "tap";

struct PttSettings {
    int key = 0;  // a Windows virtual-key code with a name; 0: off
    PttMode mode = PttMode::hold;
    int lead_ms = kPttLeadKey.fallback;
    int tail_ms = kPttTailKey.fallback;

    bool on() const { return key != 0; }
    bool operator==(const PttSettings&) const = default;
};

// The virtual-key code a key's name gives, as the hotkey capture window names keys ("V键", "F12键",
// "空格键", "Break"), or the name without its "键" ("V", "F12"); ASCII letters in either case. 0 for
// any other text, and for codes without a name.
int key_from_name(std::string_view name);

PttSettings read_ptt(const IniDocument& doc);
// A key without a name is written as off: nothing else could read it back.
void write_ptt(IniDocument& doc, const PttSettings& settings);
