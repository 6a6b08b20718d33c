/*
 * Reads and writes the remote-control, OSC and MIDI settings of settings.ini, and decides which
 * OSC senders are let in. Each text value is checked both on reading and on writing. A token must
 * be exactly kRemoteTokenLength lower-case hex digits, an address list keeps only entries that
 * parse_ip_address accepts, and a MIDI device name must be short, valid UTF-8 with no control
 * characters; anything else reads and writes as empty. Per-slot MIDI bindings sit in the same
 * slot.N sections, for slots first_command_slot to last_command_slot.
 */
#include "core/settings/remote_settings.h"

#include "core/remote/ip_address.h"
#include "core/text/utf8.h"

namespace {

constexpr char kListSeparator = ',';
constexpr std::string_view kBlanks = " \t";

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A device name that can be one: a line of UTF-8 of sensible length.
bool is_device_name(std::string_view name) {
    if (name.size() > kMaxDeviceNameBytes || !is_valid_utf8(name)) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::string join(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        if (!text.empty()) text += kListSeparator;
        text += entry;
    }
    return text;
}

}  // namespace

bool is_remote_token(std::string_view token) {
    if (token.size() != kRemoteTokenLength) return false;
    // Upper-case A to F is refused, so a token written in capitals reads as no token.
    for (char c : token)
        if (!is_lower_hex(c)) return false;
    return true;
}

// Splits at commas, trims spaces and tabs from each entry, and drops blank entries and any that
// parse_ip_address rejects. A trailing comma adds nothing.
std::vector<std::string> allowed_addresses(std::string_view list) {
    std::vector<std::string> entries;
    while (!list.empty()) {
        const size_t comma = list.find(kListSeparator);
        std::string_view entry = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const size_t first = entry.find_first_not_of(kBlanks);
        if (first == std::string_view::npos) continue;
        entry = entry.substr(first, entry.find_last_not_of(kBlanks) - first + 1);
        if (parse_ip_address(entry)) entries.emplace_back(entry);
    }
    return entries;
}

RemoteSettings read_remote(const IniDocument& doc) {
    RemoteSettings s;
    s.enabled = read_int(doc, kRemoteEnabledKey) != 0;
    s.port = read_int(doc, kRemotePortKey);
    s.osc_port = read_int(doc, kOscPortKey);
    s.lan = read_int(doc, kRemoteLanKey) != 0;
    const std::string token = doc.get(kRemoteSection, kRemoteTokenKey).value_or("");
    if (is_remote_token(token)) s.token = token;
    s.osc_allow = allowed_addresses(doc.get(kRemoteSection, kOscAllowKey).value_or(""));
    const std::string device = doc.get(kMidiSection, kMidiDeviceKey).value_or("");
    if (is_device_name(device)) s.midi_device = device;
    return s;
}

void write_remote(IniDocument& doc, const RemoteSettings& s) {
    write_int(doc, kRemoteEnabledKey, s.enabled ? 1 : 0);
    write_int(doc, kRemotePortKey, s.port);
    write_int(doc, kOscPortKey, s.osc_port);
    write_int(doc, kRemoteLanKey, s.lan ? 1 : 0);
    doc.set(kRemoteSection, kRemoteTokenKey, is_remote_token(s.token) ? s.token : std::string());
    // Passing the list through allowed_addresses writes only what a later read would keep. An
    // entry holding a comma becomes separate entries, and blank or unparsable ones drop out.
    doc.set(kRemoteSection, kOscAllowKey, join(allowed_addresses(join(s.osc_allow))));
    doc.set(kMidiSection, kMidiDeviceKey, is_device_name(s.midi_device) ? s.midi_device : std::string());
}

// A loopback sender passes even with lan off. Any other sender needs lan on and must equal a
// listed entry, with both compared as parsed addresses rather than as text.
bool osc_sender_allowed(const RemoteSettings& settings, std::string_view sender) {
    const std::optional<IpAddress> address = parse_ip_address(sender);
    if (!address) return false;
    if (is_loopback(*address)) return true;
    if (!settings.lan) return false;
    for (const std::string& entry : settings.osc_allow)
        if (parse_ip_address(entry) == address) return true;
    return false;
}

std::optional<MidiBinding> read_slot_midi(const IniDocument& doc, int slot) {
    if (slot < first_command_slot || slot > last_command_slot) return std::nullopt;
    return parse_midi_binding(doc.get(slot_section(slot), kSlotMidiKey).value_or(""));
}

void write_slot_midi(IniDocument& doc, int slot, const std::optional<MidiBinding>& binding) {
    // When the stored binding already equals the new one nothing is set, so an unchanged slot
    // gains no key.
    if (slot < first_command_slot || slot > last_command_slot || read_slot_midi(doc, slot) == binding) return;
    doc.set(slot_section(slot), kSlotMidiKey, binding ? midi_binding_text(*binding) : std::string());
}

// Reads every command slot in turn and keeps one entry for each slot whose binding parses.
MidiBindings read_midi_bindings(const IniDocument& doc) {
    MidiBindings bindings;
    for (int slot = first_command_slot; slot <= last_command_slot; ++slot)
        if (std::optional<MidiBinding> binding = read_slot_midi(doc, slot)) bindings.emplace(slot, *binding);
    return bindings;
}
