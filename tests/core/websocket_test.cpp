// WebSocket as the remote control speaks it: the handshake of RFC 6455's example, the client frames
// of its examples and of every rule a client can break, and the server's frames byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/remote/websocket.h"
#include "tests/core/request_text.h"

namespace {

using Kind = WebSocketEvent::Kind;

// Each int is cast to char, so values above 127 wrap into char's range; bytes({0x88, 0x02, 0x03,
// 0xE8}) is a close frame's head followed by a two-byte code.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// A client's frame: masked with `mask`, its length in the shortest form.
std::string client_frame(bool fin, int opcode, const std::string& payload, uint32_t mask = 0x37fa213d) {
    std::string out;
    // The first byte holds FIN in its top bit and the opcode below it; callers OR reserved bits
    // such as 0x40 or 0x10 into `opcode` to build frames that break the RSV rule.
    out += static_cast<char>((fin ? 0x80 : 0) | opcode);
    // Every frame built here sets the mask bit 0x80 in the second byte; a payload under 126 bytes
    // carries its length in the low seven bits, so "Hello" gives 0x85.
    if (payload.size() < 126) {
        out += static_cast<char>(0x80 | payload.size());
    } else if (payload.size() <= 0xFFFF) {
        // 126 announces a 16-bit big-endian length, so a 256-byte payload gives 0xFE, 0x01, 0x00.
        out += bytes({0x80 | 126, static_cast<int>(payload.size() >> 8), static_cast<int>(payload.size() & 0xFF)});
    } else {
        // 127 announces a 64-bit big-endian length, written as eight bytes from shift 56 down to
        // 0; 65536 comes out as 0,0,0,0,0,1,0,0.
        out += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((static_cast<uint64_t>(payload.size()) >> shift) & 0xFF);
    }
    // The key is written big-endian, so the default mask gives 0x37, 0xfa, 0x21, 0x3d, the four
    // bytes that follow 0x85 in the RFC's hello.
    const char key[4] = {static_cast<char>(mask >> 24), static_cast<char>(mask >> 16), static_cast<char>(mask >> 8), static_cast<char>(mask)};
    out.append(key, 4);
    // Payload byte i is XORed with key byte i mod 4; 'H' (0x48) ^ 0x37 gives 0x7f, the hello's
    // first masked byte.
    for (size_t i = 0; i < payload.size(); ++i) out += static_cast<char>(payload[i] ^ key[i % 4]);
    return out;
}

// Every event the decoder gives for `pieces` fed one after another, up to its first need_more after
// the last piece.
std::vector<WebSocketEvent> events_from(const std::vector<std::string>& pieces) {
    // One decoder takes every piece, so a frame cut between pieces can only decode if the decoder
    // keeps its partial state between feeds.
    WebSocketDecoder decoder;
    std::vector<WebSocketEvent> events;
    for (const std::string& piece : pieces) {
        decoder.feed(piece);
        // Drains every event the bytes so far allow before feeding the next piece; only need_more
        // ends the drain, so any event given after an error is collected and counted by the tests.
        for (WebSocketEvent e = decoder.next(); e.kind != Kind::need_more; e = decoder.next()) events.push_back(e);
    }
    return events;
}

// Fails the test unless exactly one event came out; on none it returns a default event, so callers
// can still read its fields without indexing an empty vector.
WebSocketEvent only_event(const std::string& stream) {
    const auto events = events_from({stream});
    EXPECT_EQ(1u, events.size());
    return events.empty() ? WebSocketEvent{} : events[0];
}

TEST(WebSocketHandshake, TheRfcExample) {
    // The accept value is derived from the client's key alone; this pair is RFC 6455's own
    // example.
    EXPECT_EQ("s3pPLMBiTxaQ9kYGzzhZRbK+xOo=", websocket_accept_value("dGhlIHNhbXBsZSBub25jZQ=="));
    // The request text goes through the real parser via request_from, so header parsing and the
    // handshake are checked together.
    const HttpRequest request = request_from(
        "GET /ws HTTP/1.1\r\nHost: server.example.com\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: http://example.com\r\nSec-WebSocket-Version: 13\r\n\r\n");
    // The whole response text, in the header order http_response_text writes: status line,
    // Connection, Upgrade, the accept value and a blank line.
    EXPECT_EQ("HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
              "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
              http_response_text(websocket_handshake_response(request)));
}

TEST(WebSocketHandshake, RequestsThatAreNoUpgrade) {
    const std::string key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    // Each refused case changes one thing from a working request; the first case shows that
    // "WebSocket" in mixed case and Upgrade inside a Connection token list are both accepted.
    const struct {
        std::string request;
        int status;
    } cases[] = {
        {"GET /ws HTTP/1.1\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\nSec-WebSocket-Version: 13\r\n" + key, 101},
        {"GET /ws HTTP/1.1\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n" + key, 400},
        {"GET /ws HTTP/1.1\r\nUpgrade: h2c\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n" + key, 400},
        {"GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: keep-alive\r\nSec-WebSocket-Version: 13\r\n" + key, 400},
        {"GET /ws HTTP/1.0\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n" + key, 400},
        {"POST /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n" + key, 400},
        {"GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 8\r\n" + key, 426},
        {"GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" + key, 426},
        {"GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n", 400},
        {"GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25j\r\n", 400},  // 15 bytes
        {"GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
         "Sec-WebSocket-Key: not base64 at all!!!!!!!\r\n", 400},
    };
    // Every case's text ends with its last header's CRLF, so one more "\r\n" ends the header
    // block.
    for (const auto& c : cases) {
        const HttpResponse response = websocket_handshake_response(request_from(c.request + "\r\n"));
        EXPECT_EQ(c.status, response.status) << c.request;
        // Only a 101 leaves the connection to be upgraded; every refusal closes it.
        EXPECT_EQ(c.status == 101 ? HttpConnection::upgrade : HttpConnection::close, response.connection) << c.request;
        if (c.status == 426) {
            // A 426 names the version the server speaks in its first extra header.
            EXPECT_EQ("13", response.extra_headers.at(0).second);
        }
    }
}

TEST(WebSocketDecoder, TheRfcsMaskedHello) {
    // The RFC's one-frame masked "Hello": 0x81 for FIN and text, 0x85 for mask bit and length 5,
    // the four key bytes, then the five masked bytes.
    const std::string hello = bytes({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58});
    const WebSocketEvent e = only_event(hello);
    EXPECT_EQ(Kind::text, e.kind);
    EXPECT_EQ("Hello", e.payload);
    EXPECT_EQ(hello, client_frame(true, 1, "Hello")) << "the tests' frames are the RFC's";
    // The same frame without mask bit and key must be refused, since every client frame has to be
    // masked.
    EXPECT_EQ(Kind::error, only_event(bytes({0x81, 0x05, 'H', 'e', 'l', 'l', 'o'})).kind) << "an unmasked client frame";
}

TEST(WebSocketDecoder, FragmentsWithAPingBetweenThemCutAtEveryByte) {
    // A text fragment, a ping between fragments, an empty continuation, a final continuation
    // ending in the two-byte é, an unasked pong, then a separate one-frame message.
    const std::string stream = client_frame(false, 1, "Hel") + client_frame(true, 9, "ping!") + client_frame(false, 0, "") +
                               client_frame(true, 0, "lo \xc3\xa9") + client_frame(true, 10, "") + client_frame(true, 1, "next");
    // Cuts at every offset from 0 to the full size, empty first or second piece included, so a
    // split inside the head, the key or the payload is each tried.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        const auto events = events_from({stream.substr(0, cut), stream.substr(cut)});
        // Fragments yield no events of their own and the empty continuation adds nothing, so
        // exactly four events come out: ping, the joined text, pong, "next".
        ASSERT_EQ(4u, events.size()) << cut;
        EXPECT_EQ(Kind::ping, events[0].kind);
        EXPECT_EQ("ping!", events[0].payload);
        EXPECT_EQ(bytes({0x8a, 0x05}) + "ping!", events[0].reply) << "a pong with the ping's payload";
        EXPECT_EQ(Kind::text, events[1].kind);
        EXPECT_EQ("Hello \xc3\xa9", events[1].payload) << "a character cut between fragments joins up";
        EXPECT_EQ(Kind::pong, events[2].kind);
        // A pong is not answered, so its reply stays empty.
        EXPECT_EQ("", events[2].reply);
        EXPECT_EQ("next", events[3].payload);
    }
}

// Each length form's edges: 125 is the last seven-bit length, 126 the first 16-bit one, 65535 the
// last 16-bit one, and max_websocket_message must still be accepted.
TEST(WebSocketDecoder, LengthsInSixteenAndSixtyFourBitsUpToTheLimit) {
    for (size_t size : {size_t{125}, size_t{126}, size_t{65535}, max_websocket_message}) {
        const WebSocketEvent e = only_event(client_frame(true, 2, std::string(size, 'x')));
        EXPECT_EQ(Kind::binary, e.kind) << size;
        EXPECT_EQ(size, e.payload.size());
    }
    // A length in the 64-bit form that would fit the shorter one is still taken.
    EXPECT_EQ("ab", only_event(bytes({0x81, 0xFF, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}) + "ab").payload);
}

TEST(WebSocketDecoder, AMessageOverTheLimitClosesWith1009) {
    // Refused from the frame's head: the payload is never waited for.
    const std::string head = client_frame(true, 1, std::string(max_websocket_message + 1, 'x')).substr(0, 14);
    WebSocketEvent e = only_event(head);
    EXPECT_EQ(Kind::error, e.kind);
    EXPECT_EQ(close_message_too_big, e.code);
    // The reply is a close frame whose two-byte payload is 1009 big-endian, 0x03 0xF1, with no
    // reason.
    EXPECT_EQ(bytes({0x88, 0x02, 0x03, 0xF1}), e.reply);
    // Fragments count together.
    const std::string half(max_websocket_message / 2, 'x');
    // The two halves fill the limit and the one-byte third fragment takes the running total over
    // it; only the first event is checked.
    e = events_from({client_frame(false, 1, half) + client_frame(false, 0, half) + client_frame(true, 0, "y")}).at(0);
    EXPECT_EQ(close_message_too_big, e.code);
    // Two halves alone stay within the limit and join into one text message.
    EXPECT_EQ(Kind::text, only_event(client_frame(false, 1, half) + client_frame(true, 0, half)).kind);
}

TEST(WebSocketDecoder, BrokenRulesCloseWithTheirCode) {
    const struct {
        std::string stream;
        uint16_t code;
        const char* what;
    } cases[] = {
        {client_frame(true, 1, "\xff"), close_invalid_data, "text that is not UTF-8"},
        {client_frame(true, 1, "\xed\xa0\x80"), close_invalid_data, "a surrogate"},
        {client_frame(false, 1, "\xc3") + client_frame(true, 0, "x"), close_invalid_data, "a character cut short"},
        {client_frame(true, 1 | 0x40, "x"), close_protocol_error, "RSV1"},
        {client_frame(true, 1 | 0x10, "x"), close_protocol_error, "RSV3"},
        {client_frame(true, 3, "x"), close_protocol_error, "an unknown data opcode"},
        {client_frame(true, 11, ""), close_protocol_error, "an unknown control opcode"},
        {client_frame(true, 9, std::string(126, 'p')), close_protocol_error, "a ping over 125 bytes"},
        {client_frame(false, 9, "p"), close_protocol_error, "a fragmented ping"},
        {client_frame(true, 0, "x"), close_protocol_error, "a continuation of nothing"},
        {client_frame(false, 1, "a") + client_frame(true, 1, "b"), close_protocol_error, "a new message inside one"},
        {bytes({0x81, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 1}), close_protocol_error, "a 64-bit length with its top bit"},
        {client_frame(true, 8, "\x03"), close_protocol_error, "a close with one byte"},
        {client_frame(true, 8, bytes({0x03, 0xED})), close_protocol_error, "close code 1005"},
        {client_frame(true, 8, bytes({0x03, 0xE7})), close_protocol_error, "close code 999"},
        {client_frame(true, 8, bytes({0x13, 0x88})), close_protocol_error, "close code 5000"},
        {client_frame(true, 8, bytes({0x03, 0xE8, 0xFF})), close_invalid_data, "a close reason that is not UTF-8"},
    };
    // A valid text frame follows each broken stream, so a single event proves the decoder reads
    // nothing after its error.
    for (const auto& c : cases) {
        const auto events = events_from({c.stream + client_frame(true, 1, "after")});
        ASSERT_EQ(1u, events.size()) << c.what << ": nothing is read after the error";
        EXPECT_EQ(Kind::error, events[0].kind) << c.what;
        EXPECT_EQ(c.code, events[0].code) << c.what;
        // The error's reply is exactly the frame websocket_close_frame builds for that code with
        // no reason.
        EXPECT_EQ(websocket_close_frame(c.code), events[0].reply) << c.what;
    }
}

TEST(WebSocketDecoder, ACloseIsEchoed) {
    // The close payload is a big-endian code, here 0x03E8 or 1000, then a UTF-8 reason; the text
    // frame after it must yield no event.
    WebSocketEvent e = only_event(client_frame(true, 8, bytes({0x03, 0xE8}) + "bye") + client_frame(true, 1, "after"));
    EXPECT_EQ(Kind::close, e.kind);
    EXPECT_EQ(close_normal, e.code);
    EXPECT_EQ("bye", e.payload);
    // The echo carries the code back but drops the reason.
    EXPECT_EQ(bytes({0x88, 0x02, 0x03, 0xE8}), e.reply);
    e = only_event(client_frame(true, 8, ""));
    // An empty close has no code on the wire; the event reports close_no_status and the echo is
    // likewise empty.
    EXPECT_EQ(close_no_status, e.code);
    EXPECT_EQ(bytes({0x88, 0x00}), e.reply) << "a close without a code is answered without one";
    // Codes spread over the accepted ranges, up to 4999, each come through unchanged.
    for (int code : {1001, 1003, 1007, 1009, 1011, 3000, 4999})
        EXPECT_EQ(code, only_event(client_frame(true, 8, bytes({code >> 8, code & 0xFF}))).code) << code;
}

TEST(WebSocketEncoder, ServerFramesAreUnmaskedAndWhole) {
    EXPECT_EQ(bytes({0x81, 0x05}) + "Hello", websocket_text_frame("Hello"));
    EXPECT_EQ(bytes({0x8a, 0x05}) + "Hello", websocket_pong_frame("Hello"));
    // 256 bytes needs the 16-bit form, 0x7E then 0x01 0x00; the second byte has no mask bit
    // because server frames go unmasked.
    EXPECT_EQ(bytes({0x81, 0x7E, 0x01, 0x00}), websocket_text_frame(std::string(256, 'x')).substr(0, 4));
    // 65536 is one past the 16-bit form, so 0x7F is followed by eight length bytes.
    EXPECT_EQ(bytes({0x81, 0x7F, 0, 0, 0, 0, 0, 1, 0, 0}), websocket_text_frame(std::string(65536, 'x')).substr(0, 10));
    // Ten head bytes plus the payload, with no mask key between them.
    EXPECT_EQ(65536u + 10, websocket_text_frame(std::string(65536, 'x')).size());
    // Code 1001 is written as 0x03 0xE9 and followed by the reason, six payload bytes in all.
    EXPECT_EQ(bytes({0x88, 0x06, 0x03, 0xE9}) + "away", websocket_close_frame(1001, "away"));
    // A 300-byte reason is cut so the payload stays at the 125-byte control-frame limit: two head
    // bytes plus 125 make 127.
    EXPECT_EQ(127u, websocket_close_frame(1000, std::string(300, 'r')).size()) << "a close stays a control frame";
}

}  // namespace
