// The remote control's settings on arbitrary bytes: every value read lies in its range, what is
// written reads back as it was, the effects' MIDI bindings survive being written again, and the
// input as a sender's address is judged without fault (an address that reads is allowed at least
// when it is a loopback one, and only then with lan off).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/remote/ip_address.h"
#include "core/settings/remote_settings.h"
#include "core/text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IniDocument doc = IniDocument::parse(text);
    const RemoteSettings s = read_remote(doc);
    if (s.port < kRemotePortKey.lowest || s.port > kRemotePortKey.highest) std::abort();
    if (s.osc_port < kOscPortKey.lowest || s.osc_port > kOscPortKey.highest) std::abort();
    if (!s.token.empty() && !is_remote_token(s.token)) std::abort();
    for (const std::string& entry : s.osc_allow)
        if (!parse_ip_address(entry)) std::abort();
    if (s.midi_device.size() > kMaxDeviceNameBytes || !is_valid_utf8(s.midi_device)) std::abort();

    const MidiBindings bindings = read_midi_bindings(doc);
    write_remote(doc, s);
    for (const auto& [slot, binding] : bindings) write_slot_midi(doc, slot, binding);
    const IniDocument again = IniDocument::parse(doc.text());
    if (!(read_remote(again) == s) || read_midi_bindings(again) != bindings) std::abort();

    const std::optional<IpAddress> sender = parse_ip_address(text);
    RemoteSettings local = s;
    local.lan = false;
    if (osc_sender_allowed(local, text) != (sender && is_loopback(*sender))) std::abort();
    if (sender && is_loopback(*sender) && !osc_sender_allowed(s, text)) std::abort();
    return 0;
}
