// OSC datagrams on arbitrary bytes: a datagram is read whole or dropped with a printable reason;
// each message read writes back into bytes that read as the same message; every command the board
// takes from it is one its kind accepts.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/remote/osc.h"
#include "core/remote/osc_commands.h"

namespace {

bool printable_line(const std::string& text) {
    for (char c : text)
        if (c < 0x20 || c >= 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> datagram(data, size);
    const OscPacket packet = decode_osc_packet(datagram);
    if (packet.ok != packet.reason.empty() || !printable_line(packet.reason)) std::abort();
    if (!packet.ok && !packet.messages.empty()) std::abort();
    if (packet.messages.size() > kMaxOscMessagesPerPacket) std::abort();
    for (const OscMessage& message : packet.messages) {
        const std::vector<uint8_t> written = encode_osc_message(message);
        const OscPacket again = decode_osc_packet(written);
        if (!again.ok || again.messages.size() != 1 || encode_osc_message(again.messages[0]) != written) std::abort();
    }
    const OscRequests requests = osc_requests(datagram);
    for (const Command& command : requests.commands)
        if (!command_is_valid(command)) std::abort();
    for (const std::string& refusal : requests.refusals)
        if (refusal.empty() || !printable_line(refusal)) std::abort();
    if (requests.commands.size() + requests.refusals.size() != std::max<size_t>(packet.messages.size(), packet.ok ? 0 : 1))
        std::abort();
    return 0;
}
