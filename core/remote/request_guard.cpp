#include "core/remote/request_guard.h"

#include <algorithm>
#include <charconv>

#include "core/text/ascii_case.h"

namespace {

constexpr int allowed = 200, malformed = 400, unauthorized = 401, forbidden = 403;

// A dotted quad's part: 1 to 3 digits, no leading zero, at most 255.
bool is_quad_part(std::string_view part) {
    int value = 0;
    // from_chars accepts a leading '-', and the digit test below refuses it. "007" fails the
    // leading-zero test and "256" fails the 255 limit.
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return !part.empty() && part.size() <= 3 && part.find_first_not_of("0123456789") == std::string_view::npos &&
           error == std::errc() && end == part.data() + part.size() && value <= 255 && (part.size() == 1 || part[0] != '0');
}

bool is_loopback_ipv4(std::string_view host) {
    // The prefix fixes the first part as 127. The loop then counts the parts, so "127.1" (2 parts)
    // and "127.0.0.1." (an empty last part) are refused.
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    while (true) {
        const size_t dot = host.find('.');
        if (!is_quad_part(host.substr(0, dot))) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        host.remove_prefix(dot + 1);
    }
    return parts == 4;
}

// The characters a host name or address may hold (letters, digits, '-', '.', and ':' inside brackets).
bool is_host_char(char c) {
    // Callers lower-case the host first, so only lower-case letters are tested. Any other
    // character, such as '/' or '@', makes the Host malformed.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

bool host_accepted(const HostAndPort& host, const GuardPolicy& policy) {
    // A Host naming another port is refused even when it is loopback.
    if (host.port != policy.port) return false;
    if (is_loopback_host(host.host)) return true;
    // host.host is already lower case from parse_host_and_port, so only the configured address is
    // lowered. An IPv6 own address matches the Host's address without its brackets.
    return policy.lan_access && std::any_of(policy.own_addresses.begin(), policy.own_addresses.end(),
                                            [&](const std::string& own) { return ascii_lower(own) == host.host; });
}

// The Origin header, when present, names the page the server itself gave: http:// and the same host
// and port as the request's Host.
bool origin_accepted(const std::string* origin, const HostAndPort& host) {
    // A request without Origin, as a non-browser client sends it, passes this check.
    if (!origin) return true;
    constexpr std::string_view scheme = "http://";
    if (origin->size() < scheme.size() || ascii_lower(origin->substr(0, scheme.size())) != scheme) return false;
    const std::optional<HostAndPort> origin_host = parse_host_and_port(std::string_view(*origin).substr(scheme.size()));
    return origin_host && origin_host->host == host.host && origin_host->port == host.port;
}

}  // namespace

// Each byte gives its high nibble, then its low one: 0xA7 gives "a7". Sixteen bytes give 32
// characters.
std::string make_access_token(const std::array<uint8_t, access_token_random_bytes>& random) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string token;
    for (uint8_t value : random) {
        token += digits[value >> 4];
        token += digits[value & 0xF];
    }
    return token;
}

bool access_tokens_equal(std::string_view given, std::string_view expected) {
    // Every byte of `expected` is compared, against a zero past the end of `given`; the lengths'
    // difference joins the same accumulator. volatile keeps the compiler from cutting the loop short.
    volatile uint8_t difference = given.size() == expected.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i) {
        // A `given` longer than `expected` has its extra bytes left unread; the length flag set
        // above already makes the result false.
        const auto g = i < given.size() ? static_cast<uint8_t>(given[i]) : uint8_t{0};
        difference = static_cast<uint8_t>(difference | (g ^ static_cast<uint8_t>(expected[i])));
    }
    // Because of the emptiness test, a policy whose token is empty refuses every request under
    // lan_access.
    return !expected.empty() && difference == 0;
}

std::optional<std::string> request_access_token(const HttpRequest& request) {
    // The header wins when it is a Bearer with something after the scheme. Any other
    // Authorization, or "Bearer " alone, falls back to the query parameter.
    if (const std::string* authorization = request.header("Authorization")) {
        constexpr std::string_view scheme = "bearer ";
        if (authorization->size() > scheme.size() && ascii_lower(authorization->substr(0, scheme.size())) == scheme)
            return authorization->substr(scheme.size());
    }
    return request.query_parameter("token");
}

std::optional<HostAndPort> parse_host_and_port(std::string_view text) {
    HostAndPort result;
    std::string_view port;
    // "[::1]:8080" gives "::1" and 8080. Only hex digits, colons and dots may sit inside the
    // brackets.
    if (text.starts_with('[')) {  // an IPv6 address
        const size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        result.host = ascii_lower(text.substr(1, close - 1));
        const bool hex_and_colons = result.host.find_first_not_of("0123456789abcdef:.") == std::string::npos;
        if (result.host.empty() || !hex_and_colons) return std::nullopt;
        text.remove_prefix(close + 1);
        // Only a ':' may follow ']', and "[::1]:" with an empty port is refused.
        if (!text.empty() && !text.starts_with(':')) return std::nullopt;
        port = text.empty() ? text : text.substr(1);
        if (text.starts_with(':') && port.empty()) return std::nullopt;
    } else {
        // Only the first colon splits, so an unbracketed IPv6 address puts a colon into the port,
        // and the port's digit test refuses it.
        const size_t colon = text.find(':');
        result.host = ascii_lower(text.substr(0, colon));
        if (result.host.empty() || !std::all_of(result.host.begin(), result.host.end(), is_host_char)) return std::nullopt;
        if (colon != std::string_view::npos) {
            port = text.substr(colon + 1);
            if (port.empty()) return std::nullopt;
        }
    }
    if (!port.empty()) {
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The digit test refuses a sign; from_chars reports an error for a number too large for
        // int. Port 0 is refused.
        if (port.find_first_not_of("0123456789") != std::string_view::npos || error != std::errc() ||
            end != port.data() + port.size() || value < 1 || value > 65535)
            return std::nullopt;
        result.port = static_cast<uint16_t>(value);
    }
    return result;
}

bool is_loopback_host(std::string_view host) {
    const std::string name = ascii_lower(host);
    return name == "localhost" || name == "::1" || is_loopback_ipv4(name);
}

int guard_request(const HttpRequest& request, const GuardPolicy& policy) {
    const std::string* host_header = request.header("Host");
    std::optional<HostAndPort> host;
    // With HTTP/1.1 a missing Host is malformed. HTTP/1.0 goes on with no host, and the host
    // checks are skipped.
    if (host_header) {
        host = parse_host_and_port(*host_header);
        if (!host) return malformed;
    } else if (request.minor_version >= 1) {
        return malformed;
    }
    // An HTTP/1.0 request without Host comes from no browser (they all send it); its origin is checked.
    if (host && !host_accepted(*host, policy)) return forbidden;
    const std::string* origin = request.header("Origin");
    // With a Host, the Origin must match it. Without a Host, any Origin at all is refused.
    if (host ? !origin_accepted(origin, *host) : origin != nullptr) return forbidden;
    const std::string* fetch_site = request.header("Sec-Fetch-Site");
    if (fetch_site && equals_ignoring_ascii_case(*fetch_site, "cross-site")) return forbidden;
    // Without lan_access no token is asked for, and the Host and Origin checks are what keep other
    // pages out.
    if (policy.lan_access) {
        const std::optional<std::string> token = request_access_token(request);
        if (!token || !access_tokens_equal(*token, policy.token)) return unauthorized;
    }
    return allowed;
}
