// The bytes a remote-control client sends, cut into random pieces: the parser reads the same requests
// (or the same refusal) however the bytes arrive, never holds more than its limits, and every request
// it gives can be routed, guarded and answered.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/remote/api_routes.h"
#include "core/remote/http_request.h"
#include "core/remote/request_guard.h"
#include "core/remote/websocket.h"

namespace {

// Everything the parser read, as one text to compare.
std::string read_all(std::string_view data, const std::vector<size_t>& cuts) {
    HttpRequestParser parser;
    std::string seen;
    size_t at = 0;
    for (size_t i = 0; i <= cuts.size(); ++i) {
        const size_t end = i < cuts.size() ? cuts[i] : data.size();
        parser.feed(data.substr(at, end - at));
        at = end;
        for (auto p = parser.parse(); p != HttpRequestParser::Progress::need_more; p = parser.parse()) {
            if (p == HttpRequestParser::Progress::error) {
                if (parser.error_status() < 400) std::abort();
                return seen + "error " + std::to_string(parser.error_status());
            }
            const HttpRequest r = parser.take_request();
            if (r.body.size() > max_http_body || r.target.empty() || r.target[0] != '/') std::abort();
            seen += r.method + " " + r.target + " " + r.path + " " + std::to_string(r.headers.size()) + " " + r.body + "\n";
            const Route route = route_request(r);
            if (route.kind == RouteKind::command && !command_is_valid(route.command)) std::abort();
            const GuardPolicy policy{8080, data.size() % 2 == 0, "00112233445566778899aabbccddeeff", {"192.168.1.20"}};
            const int guarded = guard_request(r, policy);
            if (guarded != 200 && guarded != 400 && guarded != 401 && guarded != 403) std::abort();
            if (http_response_text(websocket_handshake_response(r)).find("\r\n\r\n") == std::string::npos) std::abort();
            (void)r.keep_alive();
        }
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Cuts at positions drawn from the input itself, so that the same input always cuts the same way.
    std::vector<size_t> cuts;
    uint32_t state = static_cast<uint32_t>(size) * 2654435761u;
    for (size_t at = 0; at < size;) {
        state = state * 1103515245u + 12345u + (at < size ? data[at] : 0);
        at += 1 + (state >> 16) % 23;
        if (at < size) cuts.push_back(at);
    }
    if (read_all(bytes, {}) != read_all(bytes, cuts)) std::abort();
    return 0;
}
