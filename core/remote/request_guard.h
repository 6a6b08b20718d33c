#pragma once
// Who may drive the board. A web page the user opens elsewhere must not reach the server through the
// browser (cross-site requests, DNS rebinding), and when the server listens on the local network a
// request must carry the board's access token. The checks run in this order, after the request has
// been read: 400 (malformed), 403 (origin or host), 401 (token), then routing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/remote/http_request.h"

inline constexpr size_t access_token_random_bytes = 16;  // 128 bits

// The access token: the random bytes (from the system's generator) as 32 lower-case hex digits.
std::string make_access_token(const std::array<uint8_t, access_token_random_bytes>& random);

// Whether `given` equals `expected`, taking the same time for every `given` of a length (no early
// exit at the first differing byte, none on a length difference). An empty `expected` matches nothing.
bool access_tokens_equal(std::string_view given, std::string_view expected);

// The token a request carries: "Authorization: Bearer X" (the scheme in any letter case), else the
// query parameter token=X; nullopt when it carries none.
std::optional<std::string> request_access_token(const HttpRequest& request);

struct GuardPolicy {
    uint16_t port = 0;                        // the port the server listens on
    bool lan_access = false;                  // listening on the local network: the token is required
    std::string token;                        // the access token, when lan_access is on
    std::vector<std::string> own_addresses;   // the machine's addresses ("192.168.1.20", "fe80::1"),
                                              // accepted as Host only with lan_access
};

// A Host header's name and port ("[::1]:8080" gives "::1" and 8080); a missing port is 80. nullopt
// for a text that is not host[:port].
struct HostAndPort {
    std::string host;  // lower case, an IPv6 address without its brackets
    uint16_t port = 80;
};
std::optional<HostAndPort> parse_host_and_port(std::string_view text);

// Whether `host` names this machine's loopback: localhost, any 127.x.y.z, ::1.
bool is_loopback_host(std::string_view host);

// 200 when the request may go on to routing, else the status to refuse it with:
//   400  an HTTP/1.1 request without Host, or a Host that is not host[:port]
//   403  a Host that is neither loopback nor (with lan_access) one of own_addresses, or with another
//        port; an Origin other than http://<the Host>; Sec-Fetch-Site: cross-site
//   401  with lan_access, no token or a wrong one
int guard_request(const HttpRequest& request, const GuardPolicy& policy);
