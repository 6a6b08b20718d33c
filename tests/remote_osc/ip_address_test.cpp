// IP address literals: the IPv4 and IPv6 forms a user writes and a socket reports, the same address
// in either form, the loopback addresses, and every other text refused.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "core/remote/ip_address.h"

namespace {

// An address from its eight 16-bit groups.
IpAddress groups(std::array<uint16_t, 8> values) {
    // Each 16-bit group is stored high byte first, so 0xc0a8 becomes bytes 0xc0 then 0xa8, and the
    // array fills bytes 0 to 15 in text order.
    IpAddress a;
    for (size_t i = 0; i < values.size(); ++i) {
        a.bytes[2 * i] = static_cast<uint8_t>(values[i] >> 8);
        a.bytes[2 * i + 1] = static_cast<uint8_t>(values[i]);
    }
    return a;
}

// Each accepted literal must give exactly these sixteen bytes, whatever the spelling: hex case,
// leading zeros in groups, '::' at the start, middle or end, or a dotted tail.
TEST(IpAddress, LiteralsReadAsTheirBytes) {
    struct Case {
        const char* text;
        IpAddress address;
    };
    const IpAddress lan = groups({0, 0, 0, 0, 0, 0xffff, 0xc0a8, 0x0114});  // 192.168.1.20
    const IpAddress loopback6 = groups({0, 0, 0, 0, 0, 0, 0, 1});
    const IpAddress link_local = groups({0xfe80, 0, 0, 0, 0, 0, 0, 1});
    const Case cases[] = {
        {"192.168.1.20", lan},
        {"::ffff:192.168.1.20", lan},
        {"::FFFF:c0a8:114", lan},
        {"0:0:0:0:0:ffff:192.168.1.20", lan},
        {"0.0.0.0", groups({0, 0, 0, 0, 0, 0xffff, 0, 0})},
        {"255.255.255.255", groups({0, 0, 0, 0, 0, 0xffff, 0xffff, 0xffff})},
        {"::1", loopback6},
        {"0:0:0:0:0:0:0:1", loopback6},
        {"::", IpAddress{}},
        {"fe80::1", link_local},
        {"FE80:0000::0001", link_local},
        {"1:2:3:4:5:6:7:8", groups({1, 2, 3, 4, 5, 6, 7, 8})},
        {"1:2:3:4:5:6:0.7.0.8", groups({1, 2, 3, 4, 5, 6, 7, 8})},
        {"1::3:4:5:6:7:8", groups({1, 0, 3, 4, 5, 6, 7, 8})},
        {"1:2:3:4:5:6:7::", groups({1, 2, 3, 4, 5, 6, 7, 0})},
        {"2001:db8::ff00:42:8329", groups({0x2001, 0xdb8, 0, 0, 0, 0xff00, 0x42, 0x8329})},
    };
    for (const Case& c : cases) {
        // The trace names the failing literal, because one test covers every case.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_ip_address(c.text), c.address);
    }
}

// Refused texts include leading zeros in an IPv4 part, any surrounding space, prefix lengths,
// ports, brackets, zone suffixes, a second '::', too many or too few groups, and a dotted tail
// that is not in last place.
TEST(IpAddress, AnyOtherTextIsNoAddress) {
    const char* texts[] = {
        "",           "1.2.3",          "1.2.3.4.5",     "256.1.1.1",     "01.2.3.4",     "1.2.3.04",     "1.2.3.",
        ".1.2.3",     "1..2.3",         "1.2.3.4 ",      " 1.2.3.4",      "1.2.3.4/24",   "1.2.3.-4",     "1.2.3.+4",
        "0x1.2.3.4",  "1.2.3.4:80",     "localhost",     ":",             ":::",          "1:::2",        "1::2::3",
        ":1::2",      "1::2:",          "1:2:3:4:5:6:7", "1:2:3:4:5:6:7:8:9", "1::2:3:4:5:6:7:8", "12345::1", "g::1",
        "[::1]",      "fe80::1%eth0",   "::1.2.3.4.5",   "1.2.3.4::1",    "::ffff:1.2.3", "1:2:3:4:5:6:7:1.2.3.4",
        "::ffff:256.0.0.1", "1:2:3:4:5:6:7:8::", "\xef\xbc\x91.2.3.4",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_ip_address(text), std::nullopt);
    }
}

TEST(IpAddress, LoopbackIsThisComputer) {
    // Every text here must parse, since the optional is dereferenced without a check.
    for (const char* text : {"127.0.0.1", "127.255.0.9", "::1", "::ffff:127.0.0.1"})
        EXPECT_TRUE(is_loopback(*parse_ip_address(text))) << text;
    for (const char* text : {"128.0.0.1", "126.0.0.1", "0.0.0.0", "::", "::2", "::127.0.0.1", "fe80::1", "192.168.1.1"})
        EXPECT_FALSE(is_loopback(*parse_ip_address(text))) << text;
}

}  // namespace
