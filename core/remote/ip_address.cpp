#include "core/remote/ip_address.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

constexpr size_t kGroups = 8;       // 16-bit groups of an IPv6 address
constexpr size_t kIpv4Offset = 12;  // where the IPv4 address lies in its mapped form
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

bool parse_ipv4(std::string_view text, uint8_t (&out)[4]) {
    for (int part = 0; part < 4; ++part) {
        const size_t dot = part < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos) return false;
        const std::string_view digits = text.substr(0, dot);
        if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return false;
        unsigned value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || value > 255) return false;
        out[part] = static_cast<uint8_t>(value);
        text.remove_prefix(part < 3 ? dot + 1 : dot);
    }
    return true;
}

// Colon-separated groups of 1-4 hex digits; the last may be an IPv4 address (two groups) when
// `ipv4_tail` allows it. An empty text is no group.
bool parse_groups(std::string_view text, bool ipv4_tail, std::vector<uint16_t>& groups) {
    while (!text.empty()) {
        const size_t colon = text.find(':');
        const std::string_view group = text.substr(0, colon);
        if (colon == std::string_view::npos && ipv4_tail && group.find('.') != std::string_view::npos) {
            uint8_t v4[4];
            if (!parse_ipv4(group, v4)) return false;
            groups.push_back(static_cast<uint16_t>(v4[0] << 8 | v4[1]));
            groups.push_back(static_cast<uint16_t>(v4[2] << 8 | v4[3]));
            return true;
        }
        if (group.empty() || group.size() > 4 || group.find_first_not_of(kHexDigits) != std::string_view::npos)
            return false;
        uint16_t value = 0;
        // The check above leaves one to four hex digits, which always fit in 16 bits, so the
        // result of from_chars needs no test.
        std::from_chars(group.data(), group.data() + group.size(), value, 16);
        groups.push_back(value);
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
        if (text.empty()) return false;  // a trailing single ':'
    }
    return true;
}

bool parse_ipv6(std::string_view text, IpAddress& address) {
    const size_t gap = text.find("::");
    std::vector<uint16_t> head, tail;
    if (gap == std::string_view::npos) {
        if (!parse_groups(text, true, head) || head.size() != kGroups) return false;
    } else {
        const std::string_view after = text.substr(gap + 2);
        // A second "::" is refused, and so is a third colon right after the gap, as in "1:::2".
        // The part before the gap is read without an IPv4 tail.
        if (after.find("::") != std::string_view::npos || (!after.empty() && after[0] == ':')) return false;
        if (!parse_groups(text.substr(0, gap), false, head) || !parse_groups(after, true, tail)) return false;
        if (head.size() + tail.size() >= kGroups) return false;  // "::" stands for at least one group
    }
    std::vector<uint16_t> groups = head;
    // Zeros fill the middle. For "fe80::1", head is [fe80] and tail is [1]; head grows to seven
    // groups, and the tail's 1 becomes the eighth.
    groups.resize(kGroups - tail.size(), 0);
    groups.insert(groups.end(), tail.begin(), tail.end());
    for (size_t i = 0; i < kGroups; ++i) {
        address.bytes[2 * i] = static_cast<uint8_t>(groups[i] >> 8);
        address.bytes[2 * i + 1] = static_cast<uint8_t>(groups[i]);
    }
    return true;
}

}  // namespace

std::optional<IpAddress> parse_ip_address(std::string_view text) {
    IpAddress address;
    if (text.find(':') != std::string_view::npos) {
        if (!parse_ipv6(text, address)) return std::nullopt;
        return address;
    }
    uint8_t v4[4];
    if (!parse_ipv4(text, v4)) return std::nullopt;
    address.bytes[10] = address.bytes[11] = 0xff;
    for (int i = 0; i < 4; ++i) address.bytes[kIpv4Offset + i] = v4[i];
    return address;
}

bool is_loopback(const IpAddress& a) {
    IpAddress ipv6_loopback;
    ipv6_loopback.bytes[15] = 1;
    IpAddress mapped_prefix;
    mapped_prefix.bytes[10] = mapped_prefix.bytes[11] = 0xff;
    // The first 12 bytes must be the mapped prefix. Only then is the first IPv4 byte tested for
    // 127; any other address is loopback only as exactly ::1.
    const bool mapped = std::equal(a.bytes.begin(), a.bytes.begin() + kIpv4Offset, mapped_prefix.bytes.begin());
    return a == ipv6_loopback || (mapped && a.bytes[kIpv4Offset] == 127);
}
