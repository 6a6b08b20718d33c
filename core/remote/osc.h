#pragma once
// Open Sound Control 1.0 on the wire: a UDP datagram read into the messages it carries, and a message
// or bundle written as a datagram (for tests, the bench and tools that drive the board).
//
// A datagram holds one message or one "#bundle" (a time tag and elements, each prefixed by its size,
// which may be messages or bundles again). Every part is 4-byte aligned and strings are padded with
// zero bytes; a datagram that breaks any rule, or uses a type tag this reader does not know, gives no
// message at all: a half-read packet could run the wrong effect. Time tags are read and not waited
// for: a live show wants the command now.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One argument of a message. Tags read: 'i' int32, 'f' float32, 's'/'S' string, 'b' blob, 'h'
// int64, 'd' float64, 'T' true, 'F' false, 'N' nil, 'I' impulse.
struct OscArgument {
    char tag = 'i';
    int64_t integer = 0;  // 'i', 'h'; 'T' 1, 'F' 0
    double number = 0;    // 'f', 'd'
    std::string bytes;    // 's', 'S', 'b'
};

OscArgument osc_int(int32_t value);
OscArgument osc_float(float value);
OscArgument osc_string(std::string_view text);
OscArgument osc_bool(bool value);

struct OscMessage {
    std::string address;  // starts with '/'
    std::vector<OscArgument> arguments;
};

// Bundles nest at most this deep (the top bundle is 1): the reader recurses once per level.
inline constexpr int kMaxOscBundleDepth = 8;
// A datagram that carries more messages than this is refused whole: no trigger sends so many at once,
// and each one becomes a command posted to the window.
inline constexpr size_t kMaxOscMessagesPerPacket = 64;
// The time tag that means "at once".
inline constexpr uint64_t kOscImmediately = 1;

struct OscPacket {
    bool ok = false;
    std::vector<OscMessage> messages;  // empty unless ok (a bundle may also be empty)
    std::string reason;                // why the datagram was dropped: one line of printable ASCII
};

OscPacket decode_osc_packet(std::span<const uint8_t> datagram);

// A message as a datagram. A string argument ends at its first zero byte, which the format cannot carry.
std::vector<uint8_t> encode_osc_message(const OscMessage& message);
// A bundle of already encoded elements (messages or bundles).
std::vector<uint8_t> encode_osc_bundle(uint64_t time_tag, std::span<const std::vector<uint8_t>> elements);

// Text of outside origin made safe for one line of a log: printable ASCII kept, any other byte '?',
// cut after `limit` bytes with "...".
std::string printable_excerpt(std::string_view text, size_t limit = 64);
