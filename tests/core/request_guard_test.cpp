// Who may drive the board: requests from another site or through a host name that is not this
// machine's are refused, a network request needs the token, and the refusals come in their order.
#include <gtest/gtest.h>

#include "core/remote/request_guard.h"
#include "tests/core/request_text.h"

namespace {

const std::string token = "00112233445566778899aabbccddeeff";

GuardPolicy local_policy() { return {8080, false, {}, {"192.168.1.20", "FE80::1"}}; }
GuardPolicy lan_policy() { return {8080, true, token, {"192.168.1.20", "FE80::1"}}; }

int guard(const std::string& target, const std::string& headers, const GuardPolicy& policy, const char* version = "HTTP/1.1") {
    return guard_request(request_from("GET " + target + " " + version + "\r\n" + headers + "\r\n"), policy);
}

TEST(AccessToken, ThirtyTwoHexDigitsOfTheRandomBytes) {
    std::array<uint8_t, access_token_random_bytes> random{};
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<uint8_t>(i * 0x11);
    EXPECT_EQ(token, make_access_token(random));
    random.fill(0xA5);
    EXPECT_EQ("a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5", make_access_token(random));
}

TEST(AccessToken, EqualOnlyWhenEveryByteAndTheLengthAgree) {
    EXPECT_TRUE(access_tokens_equal(token, token));
    const std::string cases[] = {
        "",                                       // none
        token.substr(0, 31),                      // a prefix
        token + "0",                              // one more
        "10112233445566778899aabbccddeeff",       // the first byte differs
        "00112233445566778899aabbccddeefe",       // the last
        "00112233445566778899AABBCCDDEEFF",       // letter case counts
        token.substr(0, 31) + '\0',               // a zero where the shorter one would end
    };
    for (const std::string& given : cases) EXPECT_FALSE(access_tokens_equal(given, token)) << given;
    EXPECT_FALSE(access_tokens_equal("", "")) << "an empty token lets nobody in";
}

TEST(AccessToken, TakenFromBearerOrTheQuery) {
    const auto token_of = [](const std::string& target, const std::string& headers) {
        return request_access_token(request_from("GET " + target + " HTTP/1.1\r\n" + headers + "\r\n"));
    };
    EXPECT_EQ(std::optional<std::string>("abc"), token_of("/", "Authorization: Bearer abc\r\n"));
    EXPECT_EQ(std::optional<std::string>("abc"), token_of("/", "Authorization: bearer abc\r\n"));
    EXPECT_EQ(std::optional<std::string>("abc"), token_of("/?token=abc", ""));
    EXPECT_EQ(std::optional<std::string>("hdr"), token_of("/?token=q", "Authorization: Bearer hdr\r\n"));
    EXPECT_EQ(std::optional<std::string>("q"), token_of("/?token=q", "Authorization: Basic abc\r\n"));
    EXPECT_EQ(std::nullopt, token_of("/", "Authorization: Bearer\r\n"));
    EXPECT_EQ(std::nullopt, token_of("/?tok=abc", ""));
}

TEST(RequestGuard, HostOriginAndFetchSite) {
    const struct {
        const char* headers;
        int status;
    } cases[] = {
        {"Host: localhost:8080\r\n", 200},
        {"Host: LocalHost:8080\r\n", 200},
        {"Host: 127.0.0.1:8080\r\n", 200},
        {"Host: 127.1.2.3:8080\r\n", 200},
        {"Host: [::1]:8080\r\n", 200},
        {"Host: localhost\r\n", 403},                      // port 80, not the server's
        {"Host: localhost:8081\r\n", 403},
        {"Host: evil.example:8080\r\n", 403},              // a rebound name
        {"Host: 127.0.0.1.evil.example:8080\r\n", 403},
        {"Host: localhost.evil.example:8080\r\n", 403},
        {"Host: 127.0.0.01:8080\r\n", 403},
        {"Host: 127.0.0.256:8080\r\n", 403},
        {"Host: 127.0.0:8080\r\n", 403},
        {"Host: 192.168.1.20:8080\r\n", 403},               // an own address, while only this machine may
        {"Host: [fe80::1]:8080\r\n", 403},
        {"Host: [::2]:8080\r\n", 403},
        {"", 400},                                          // HTTP/1.1 without Host
        {"Host: :8080\r\n", 400},
        {"Host: localhost:\r\n", 400},
        {"Host: localhost:0\r\n", 400},
        {"Host: localhost:65536\r\n", 400},
        {"Host: localhost:+80\r\n", 400},
        {"Host: [::1\r\n", 400},
        {"Host: [::1]x\r\n", 400},
        {"Host: a b:8080\r\n", 400},
        {"Host: user@localhost:8080\r\n", 400},
        {"Host: localhost:8080\r\nOrigin: http://localhost:8080\r\n", 200},
        {"Host: localhost:8080\r\nOrigin: HTTP://LOCALHOST:8080\r\n", 200},
        {"Host: localhost:8080\r\nOrigin: http://evil.example\r\n", 403},
        {"Host: localhost:8080\r\nOrigin: http://evil.example:8080\r\n", 403},
        {"Host: localhost:8080\r\nOrigin: null\r\n", 403},
        {"Host: localhost:8080\r\nOrigin: https://localhost:8080\r\n", 403},
        {"Host: localhost:8080\r\nOrigin: http://localhost:8081\r\n", 403},
        {"Host: localhost:8080\r\nOrigin: http://127.0.0.1:8080\r\n", 403},  // another origin, though the same machine
        {"Host: localhost:8080\r\nOrigin: http://localhost:8080/\r\n", 403},
        {"Host: localhost:8080\r\nOrigin: \r\n", 403},
        {"Host: localhost:8080\r\nSec-Fetch-Site: cross-site\r\n", 403},
        {"Host: localhost:8080\r\nSec-Fetch-Site: Cross-Site\r\n", 403},
        {"Host: localhost:8080\r\nSec-Fetch-Site: same-origin\r\n", 200},
        {"Host: localhost:8080\r\nSec-Fetch-Site: none\r\n", 200},
    };
    for (const auto& c : cases) EXPECT_EQ(c.status, guard("/", c.headers, local_policy())) << c.headers;
}

TEST(RequestGuard, OverTheNetworkTheTokenIsRequired) {
    const struct {
        const char* target;
        const char* headers;
        int status;
    } cases[] = {
        {"/?token=00112233445566778899aabbccddeeff", "Host: 192.168.1.20:8080\r\n", 200},
        {"/", "Host: 192.168.1.20:8080\r\nAuthorization: Bearer 00112233445566778899aabbccddeeff\r\n", 200},
        {"/", "Host: [fe80::1]:8080\r\nAuthorization: Bearer 00112233445566778899aabbccddeeff\r\n", 200},
        {"/", "Host: localhost:8080\r\nAuthorization: Bearer 00112233445566778899aabbccddeeff\r\n", 200},
        {"/", "Host: 192.168.1.20:8080\r\n", 401},
        {"/", "Host: localhost:8080\r\n", 401},                 // this machine too, when the network may
        {"/?token=00112233445566778899aabbccddeefe", "Host: 192.168.1.20:8080\r\n", 401},
        {"/?token=00112233445566778899aabbccddeeff0", "Host: 192.168.1.20:8080\r\n", 401},
        {"/?token=", "Host: 192.168.1.20:8080\r\n", 401},
        // The order: malformed, then origin and host, then the token.
        {"/", "Host: 192.168.1.21:8080\r\n", 403},
        {"/", "Host: 192.168.1.20:8080\r\nOrigin: http://evil.example\r\n", 403},
        {"/", "Host: 192.168.1.20:8080\r\nSec-Fetch-Site: cross-site\r\n", 403},
        {"/", "Host: 192.168.1.20\r\n", 403},
        {"/", "", 400},
    };
    for (const auto& c : cases) EXPECT_EQ(c.status, guard(c.target, c.headers, lan_policy())) << c.target << " " << c.headers;
}

TEST(RequestGuard, AnHttp10RequestWithoutHostIsCheckedForItsOriginAndToken) {
    EXPECT_EQ(200, guard("/", "", local_policy(), "HTTP/1.0"));
    EXPECT_EQ(403, guard("/", "Origin: http://localhost:8080\r\n", local_policy(), "HTTP/1.0"));
    EXPECT_EQ(401, guard("/", "", lan_policy(), "HTTP/1.0"));
    EXPECT_EQ(200, guard("/?token=" + token, "", lan_policy(), "HTTP/1.0"));
}

TEST(HostAndPort, ReadsNamesAddressesAndPorts) {
    const auto host = parse_host_and_port("[::1]:65535");
    ASSERT_TRUE(host);
    EXPECT_EQ("::1", host->host);
    EXPECT_EQ(65535, host->port);
    EXPECT_EQ(80, parse_host_and_port("Example.COM")->port);
    EXPECT_EQ("example.com", parse_host_and_port("Example.COM")->host);
    for (const char* loopback : {"localhost", "LOCALHOST", "127.0.0.1", "127.255.255.255", "::1"})
        EXPECT_TRUE(is_loopback_host(loopback)) << loopback;
    for (const char* other : {"localhost.", "128.0.0.1", "127.0.0.1.", "0:0:0:0:0:0:0:2", "1.127.0.0.1", "", "127"})
        EXPECT_FALSE(is_loopback_host(other)) << other;
}

}  // namespace
