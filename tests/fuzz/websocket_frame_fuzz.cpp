// The bytes a WebSocket client sends, cut into random pieces: the decoder gives the same events however
// they arrive, every text is UTF-8, no message passes the limit, and every event that needs an answer
// has one. The handshake's key and base64 take any text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/bytes/base64.h"
#include "core/remote/websocket.h"
#include "core/text/utf8.h"

namespace {

using Kind = WebSocketEvent::Kind;

std::string decode_all(std::string_view data, size_t piece) {
    WebSocketDecoder decoder;
    std::string seen;
    for (size_t at = 0; at < data.size(); at += piece) {
        decoder.feed(data.substr(at, piece));
        for (WebSocketEvent e = decoder.next(); e.kind != Kind::need_more; e = decoder.next()) {
            if (e.payload.size() > max_websocket_message) std::abort();
            if (e.kind == Kind::text && !is_valid_utf8(e.payload)) std::abort();
            const bool answered = e.kind == Kind::ping || e.kind == Kind::close || e.kind == Kind::error;
            if (answered == e.reply.empty()) std::abort();
            seen += std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.code) + " " + e.payload + " " + e.reply + "\n";
        }
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string whole = decode_all(bytes, size == 0 ? 1 : size);
    const size_t piece = 1 + (size == 0 ? 0 : data[0] % 7);
    if (decode_all(bytes, piece) != whole) std::abort();

    if (websocket_accept_value(bytes).size() != 28) std::abort();
    if (base64_decode(base64_encode(bytes)) != std::optional<std::string>(bytes)) std::abort();
    if (const auto decoded = base64_decode(bytes); decoded && base64_encode(*decoded) != bytes) std::abort();
    return 0;
}
