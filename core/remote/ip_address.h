#pragma once
// IP address literals as a user writes them in settings.ini and as a socket names a sender:
// IPv4 dotted decimal ("192.168.1.20") and IPv6 ("fe80::1", "::ffff:192.168.1.20"). An IPv4 address
// is kept as its IPv4-mapped IPv6 form, so that a sender seen through a dual-stack socket matches
// the IPv4 address a user wrote.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

struct IpAddress {
    std::array<uint8_t, 16> bytes{};  // network order

    bool operator==(const IpAddress&) const = default;
};

// Strict: no spaces, brackets, zone ("%eth0"), port or prefix length; IPv4 parts are decimal 0-255
// without leading zeros (which some readers take for octal).
std::optional<IpAddress> parse_ip_address(std::string_view text);

// 127.0.0.0/8 and ::1: the sender is on this computer.
bool is_loopback(const IpAddress& address);
