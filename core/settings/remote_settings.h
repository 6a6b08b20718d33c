#pragma once
// Remote control in settings.ini: [remote] (the web remote's port and token, the OSC port and who
// may send OSC), [midi] (the MIDI input device) and each effect's MIDI binding ([slot.N] midi). All
// of it is off until chosen; a missing or bad value reads as its default.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/midi/midi_binding.h"
#include "core/settings/ini_document.h"
#include "core/settings/playback_settings.h"

inline constexpr std::string_view kRemoteSection = "remote";
inline constexpr IntKey kRemoteEnabledKey{kRemoteSection, "enabled", 0, 1, 0};
inline constexpr IntKey kRemotePortKey{kRemoteSection, "port", 1, 65535, 8731};
inline constexpr IntKey kOscPortKey{kRemoteSection, "osc_port", 0, 65535, 8732};  // 0: OSC off
// 1: other computers of the local network may use the remote control, not only this one.
inline constexpr IntKey kRemoteLanKey{kRemoteSection, "lan", 0, 1, 0};
inline constexpr std::string_view kRemoteTokenKey = "token";
inline constexpr std::string_view kOscAllowKey = "osc_allow";
inline constexpr size_t kRemoteTokenLength = 32;
inline constexpr std::string_view kMidiSection = "midi";
inline constexpr std::string_view kMidiDeviceKey = "device";
inline constexpr std::string_view kSlotMidiKey = "midi";

struct RemoteSettings {
    bool enabled = false;
    int port = kRemotePortKey.fallback;
    int osc_port = kOscPortKey.fallback;
    bool lan = false;
    std::string token;                   // 32 lower-case hex digits; empty: none
    std::vector<std::string> osc_allow;  // IP address literals, as written; empty: this computer only
    std::string midi_device;             // UTF-8 name of the MIDI input; empty: none

    bool osc_on() const { return osc_port != 0; }
    bool operator==(const RemoteSettings&) const = default;
};

RemoteSettings read_remote(const IniDocument& doc);
// Values that would not read back (a bad token, a bad address, a device name that is no line of
// UTF-8) are written as their defaults.
void write_remote(IniDocument& doc, const RemoteSettings& settings);

// Whether `token` is one: exactly 32 lower-case hex digits.
bool is_remote_token(std::string_view token);

// The entries of an "osc_allow" list that are IP address literals, trimmed; the others dropped.
std::vector<std::string> allowed_addresses(std::string_view list);

// Whether a sender (its address as text) may send OSC: this computer always; another only with
// "lan" on and its address in "osc_allow".
bool osc_sender_allowed(const RemoteSettings& settings, std::string_view sender);

// The MIDI binding of `slot` (1..140); nothing for none, a bad text or another slot.
std::optional<MidiBinding> read_slot_midi(const IniDocument& doc, int slot);
// Writes only a change, so that effects without a binding add no lines; nothing for another slot.
void write_slot_midi(IniDocument& doc, int slot, const std::optional<MidiBinding>& binding);
// Every slot's binding.
MidiBindings read_midi_bindings(const IniDocument& doc);
