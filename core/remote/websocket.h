#pragma once
// WebSocket (RFC 6455) for the remote control: the opening handshake's answer, a decoder of the
// frames a client sends, and the frames the server sends. The server speaks text; a client's frames
// must be masked and a server's never are.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/remote/http_request.h"
#include "core/remote/http_response.h"

inline constexpr size_t max_websocket_message = 64 * 1024;  // a longer message closes with 1009

// Close codes the server sends.
inline constexpr uint16_t close_normal = 1000, close_protocol_error = 1002, close_invalid_data = 1007,
                          close_message_too_big = 1009;
inline constexpr uint16_t close_no_status = 1005;  // reported (never sent) for a close without a code

// base64(SHA-1(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11")): the Sec-WebSocket-Accept of a key.
std::string websocket_accept_value(std::string_view key);

// The answer to GET /ws: 101 Switching Protocols with Sec-WebSocket-Accept when the request is an
// HTTP/1.1 upgrade (Upgrade: websocket, Connection listing Upgrade, a Sec-WebSocket-Key of 16 bytes
// in base64, Sec-WebSocket-Version: 13); 426 with Sec-WebSocket-Version: 13 for another version;
// else 400. Only a 101 leaves the connection open.
HttpResponse websocket_handshake_response(const HttpRequest& request);

// One thing the client's frames said.
struct WebSocketEvent {
    enum class Kind {
        need_more,  // the bytes so far finish nothing
        text,       // a whole text message in `payload` (valid UTF-8)
        binary,     // a whole binary message in `payload`
        ping,       // send `reply` (the pong with the ping's payload)
        pong,       // nothing to do
        close,      // the client closes with `code` (close_no_status when it gave none): send `reply`, then close
        error,      // the client broke the protocol: send `reply` (a close with `code`), then close
    };
    Kind kind = Kind::need_more;
    std::string payload;
    uint16_t code = 0;
    std::string reply;  // the frame to send in answer, when there is one
};

class WebSocketDecoder {
public:
    // Appends bytes as they came from the socket; call next() until need_more after each feed.
    void feed(std::string_view bytes);
    // The next event. After close or error the decoder takes nothing more and says need_more.
    WebSocketEvent next();

private:
    WebSocketEvent finish(WebSocketEvent event);
    WebSocketEvent fail(uint16_t code);
    WebSocketEvent control_frame(uint8_t opcode, std::string payload);
    WebSocketEvent data_frame(uint8_t opcode, bool fin, std::string payload);

    std::string buffer_;
    std::string message_;                // the fragments of a message so far
    std::optional<uint8_t> fragmented_;  // the opcode of a message whose last fragment is awaited
    bool finished_ = false;
};

// The server's frames: whole (FIN), unmasked.
std::string websocket_text_frame(std::string_view text);
std::string websocket_pong_frame(std::string_view payload);  // the payload of the ping, at most 125 bytes
// A close with `code` and an optional reason (both within 125 bytes); no code at all when `code` is 0.
std::string websocket_close_frame(uint16_t code, std::string_view reason = {});
