/*
 * Implements the server side of RFC 6455: the opening handshake's answer, an incremental decoder
 * of client frames, and the builders of the server's own frames. feed() appends socket bytes to
 * buffer_, and next() parses one frame per pass, removes it from the buffer and hands its unmasked
 * payload to control_frame or data_frame. Fragments collect in message_, with the first fragment's
 * opcode kept in fragmented_ across calls. Once finish() runs, after a close or an error, the
 * decoder drops every later byte and reports only need_more.
 */
#include "core/remote/websocket.h"

#include "core/bytes/base64.h"
#include "core/bytes/byte_order.h"
#include "core/bytes/sha1.h"
#include "core/text/utf8.h"

namespace {

constexpr std::string_view accept_guid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr size_t key_bytes = 16;
constexpr size_t max_control_payload = 125;

enum Opcode : uint8_t { continuation = 0x0, text = 0x1, binary = 0x2, close = 0x8, ping = 0x9, pong = 0xA };

bool is_known_opcode(uint8_t opcode) {
    return opcode == continuation || opcode == text || opcode == binary || opcode == close || opcode == ping || opcode == pong;
}

// The codes a client may close with: the protocol's own (not 1004-1006 or 1015, which are never sent)
// and the ranges for libraries and applications.
bool is_sendable_close_code(uint16_t code) {
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

std::string frame(uint8_t opcode, std::string_view payload) {
    // The first byte sets FIN and leaves the reserved bits clear. No mask bit is set in the length
    // byte, since server frames go unmasked.
    std::string out;
    out += static_cast<char>(0x80 | opcode);
    if (payload.size() < 126) {
        out += static_cast<char>(payload.size());
    } else if (payload.size() <= 0xFFFF) {
        // A 300-byte payload gives 126, then 0x01 0x2C in big-endian order; from 65536 bytes on,
        // 127 and eight bytes follow.
        out += static_cast<char>(126);
        for (int shift = 8; shift >= 0; shift -= 8) out += static_cast<char>((payload.size() >> shift) & 0xFF);
    } else {
        out += static_cast<char>(127);
        const auto size = static_cast<uint64_t>(payload.size());
        for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((size >> shift) & 0xFF);
    }
    return out.append(payload);
}

// A frame's head: FIN, opcode, and where its payload lies in the buffer.
struct FrameHead {
    bool fin = false;
    uint8_t opcode = 0;
    size_t mask_at = 0;  // the 4 masking bytes, then the payload
    uint64_t length = 0;
};

// The 16- or 64-bit length after a frame's first two bytes.
uint64_t extended_length(const std::string& buffer, size_t size) {
    const auto* p = reinterpret_cast<const uint8_t*>(buffer.data()) + 2;
    // Eight bytes are read as two big-endian 32-bit halves, high half first.
    return size == 2 ? read_be16(p) : static_cast<uint64_t>(read_be32(p)) << 32 | read_be32(p + 4);
}

}  // namespace

std::string websocket_accept_value(std::string_view key) {
    const Sha1Digest digest = sha1(std::string(key) + std::string(accept_guid));
    // The accept value is built from the key text as the client sent it, not from its decoded
    // bytes.
    return base64_encode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

HttpResponse websocket_handshake_response(const HttpRequest& request) {
    const bool upgrade = request.method == "GET" && request.minor_version >= 1 && request.header_lists("Upgrade", "websocket") &&
                         request.header_lists("Connection", "Upgrade");
    if (!upgrade) return json_error_response(400, HttpConnection::close);
    const std::string* version = request.header("Sec-WebSocket-Version");
    if (!version || *version != "13") {
        HttpResponse response = json_error_response(426, HttpConnection::close);
        response.extra_headers.emplace_back("Sec-WebSocket-Version", "13");
        return response;
    }
    const std::string* key = request.header("Sec-WebSocket-Key");
    const std::optional<std::string> nonce = key ? base64_decode(*key) : std::nullopt;
    // A key that is not base64, or that decodes to anything but 16 bytes, is refused. A missing
    // key gives nullopt.
    if (!nonce || nonce->size() != key_bytes) return json_error_response(400, HttpConnection::close);
    HttpResponse response{101, {}, {}, HttpConnection::upgrade, {}};
    response.extra_headers.emplace_back("Upgrade", "websocket");
    response.extra_headers.emplace_back("Sec-WebSocket-Accept", websocket_accept_value(*key));
    return response;
}

void WebSocketDecoder::feed(std::string_view bytes) {
    // After a close or an error, incoming bytes are dropped, so next() keeps returning need_more.
    if (!finished_) buffer_.append(bytes);
}

WebSocketEvent WebSocketDecoder::finish(WebSocketEvent event) {
    finished_ = true;
    buffer_.clear();
    message_.clear();
    return event;
}

WebSocketEvent WebSocketDecoder::fail(uint16_t code) {
    // The event carries the close frame with `code` as its reply; finish() then drops whatever was
    // buffered.
    WebSocketEvent event{WebSocketEvent::Kind::error, {}, code, websocket_close_frame(code)};
    return finish(std::move(event));
}

WebSocketEvent WebSocketDecoder::next() {
    // A message in fragments goes round once per fragment, without coming back to the caller.
    while (!finished_) {
        // Two bytes are needed before the length field can be read; need_more leaves the buffer as
        // it is for the next feed.
        if (buffer_.size() < 2) return {};
        const auto b0 = static_cast<uint8_t>(buffer_[0]), b1 = static_cast<uint8_t>(buffer_[1]);
        FrameHead head{(b0 & 0x80) != 0, static_cast<uint8_t>(b0 & 0x0F), 2, b1 & 0x7Fu};
        // Reserved bits set, an unknown opcode, or an unmasked frame from the client all end the
        // connection with 1002.
        if ((b0 & 0x70) != 0 || !is_known_opcode(head.opcode) || (b1 & 0x80) == 0) return fail(close_protocol_error);
        const size_t extended = head.length == 126 ? 2 : head.length == 127 ? 8 : 0;
        if (buffer_.size() < 2 + extended) return {};
        if (extended) head.length = extended_length(buffer_, extended), head.mask_at += extended;
        // A 64-bit length with its top bit set is refused.
        if (head.length >> 63) return fail(close_protocol_error);

        const bool control = head.opcode >= close;
        // Control frames (close, ping, pong) may not be fragmented and carry at most 125 bytes.
        if (control && (!head.fin || head.length > max_control_payload)) return fail(close_protocol_error);
        // A continuation needs a message in progress, and a new text or binary frame is refused
        // while one is in progress.
        if (!control && (head.opcode == continuation) != fragmented_.has_value()) return fail(close_protocol_error);
        // message_ never exceeds max_websocket_message, so this subtraction cannot wrap. The limit
        // counts the fragments so far plus this frame.
        if (!control && head.length > max_websocket_message - message_.size()) return fail(close_message_too_big);

        const size_t payload_at = head.mask_at + 4;
        // Both conditions are tested before any copy, so a frame that has only partly arrived
        // stays whole in the buffer.
        if (buffer_.size() < payload_at || buffer_.size() - payload_at < head.length) return {};
        std::string payload = buffer_.substr(payload_at, static_cast<size_t>(head.length));
        // Byte i of the payload is XORed with mask byte i % 4, which restores the client's data.
        for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(payload[i] ^ buffer_[head.mask_at + i % 4]);
        buffer_.erase(0, payload_at + static_cast<size_t>(head.length));

        WebSocketEvent event = control ? control_frame(head.opcode, std::move(payload)) : data_frame(head.opcode, head.fin, std::move(payload));
        // A non-final fragment returns need_more, so the loop moves on to the next buffered frame
        // without returning to the caller.
        if (event.kind != WebSocketEvent::Kind::need_more) return event;
    }
    return {};
}

WebSocketEvent WebSocketDecoder::control_frame(uint8_t opcode, std::string payload) {
    if (opcode == ping) return {WebSocketEvent::Kind::ping, payload, 0, websocket_pong_frame(payload)};
    if (opcode == pong) return {WebSocketEvent::Kind::pong, std::move(payload), 0, {}};
    // A close: no body, or a two-byte code and a UTF-8 reason. The answer echoes the code.
    if (payload.empty()) return finish({WebSocketEvent::Kind::close, {}, close_no_status, websocket_close_frame(0)});
    if (payload.size() == 1) return fail(close_protocol_error);
    const auto code = read_be16(reinterpret_cast<const uint8_t*>(payload.data()));
    // A one-byte body and codes outside the sendable ranges are protocol errors; the code is read
    // big-endian.
    if (!is_sendable_close_code(code)) return fail(close_protocol_error);
    std::string reason = payload.substr(2);
    if (!is_valid_utf8(reason)) return fail(close_invalid_data);
    return finish({WebSocketEvent::Kind::close, std::move(reason), code, websocket_close_frame(code)});
}

WebSocketEvent WebSocketDecoder::data_frame(uint8_t opcode, bool fin, std::string payload) {
    message_ += payload;
    if (!fin) {
        // Only the first fragment sets the opcode; continuations do not change it.
        if (!fragmented_) fragmented_ = opcode;
        return {};
    }
    const uint8_t kind = fragmented_.value_or(opcode);
    fragmented_.reset();
    std::string message = std::move(message_);
    // A moved-from string is in an unspecified state, so it is cleared before the next message
    // builds on it.
    message_.clear();
    if (kind == binary) return {WebSocketEvent::Kind::binary, std::move(message), 0, {}};
    // UTF-8 is checked only on the whole message, so a character split across two fragments is
    // accepted.
    if (!is_valid_utf8(message)) return fail(close_invalid_data);
    return {WebSocketEvent::Kind::text, std::move(message), 0, {}};
}

std::string websocket_text_frame(std::string_view text_payload) { return frame(text, text_payload); }

std::string websocket_pong_frame(std::string_view payload) { return frame(pong, payload.substr(0, max_control_payload)); }

std::string websocket_close_frame(uint16_t code, std::string_view reason) {
    // Code 0 gives an empty close payload.
    if (code == 0) return frame(close, {});
    std::string payload;
    payload += static_cast<char>(code >> 8);
    payload += static_cast<char>(code & 0xFF);
    // The reason is cut to 123 bytes, so with the two code bytes the payload stays within 125.
    payload.append(reason.substr(0, max_control_payload - 2));
    return frame(close, payload);
}
