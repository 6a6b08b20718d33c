#pragma once
// One TCP client of the remote control's server: the HTTP requests it sends, answered in order, and
// after an upgrade its WebSocket, which is pushed the board's state. The server's thread alone
// uses it; the socket stays the server's to poll and read, the client only says what to send.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/remote/http_request.h"
#include "core/remote/request_guard.h"
#include "core/remote/websocket.h"

// What every client of a server is answered from.
struct ServeContext {
    GuardPolicy policy;
    std::string phone_page;  // the page's HTML, from the program's resources
};

class RemoteClient {
public:
    RemoteClient(const ServeContext& context, uint64_t now_ms) : context_(context), last_activity_ms_(now_ms) {}

    // Bytes that came from the socket, at `now_ms`: answers go to output().
    void received(std::string_view bytes, uint64_t now_ms);
    // A WebSocket client is sent the state when it changed since it was last sent.
    void push_state_if_changed();

    // What is still to be sent; the server removes what the socket took.
    std::string& output() { return output_; }
    // Whether the connection ends once output() is sent (an error, a close, Connection: close).
    bool closing() const { return closing_; }
    // Whether it has held a request's head too long, or stayed idle too long between requests.
    bool expired(uint64_t now_ms) const;
    // Whether it is too far behind in reading what it was sent (a WebSocket that reads nothing).
    bool overflowing() const;
    bool is_websocket() const { return websocket_; }

private:
    void answer_requests(uint64_t now_ms);
    void answer(const HttpRequest& request);
    void upgrade(const HttpRequest& request);
    void received_frames(std::string_view bytes);

    const ServeContext& context_;
    HttpRequestParser parser_;
    WebSocketDecoder frames_;
    std::string output_;
    bool websocket_ = false;
    bool closing_ = false;
    uint64_t last_activity_ms_;
    uint64_t head_started_ms_ = 0;  // when the request being read began; 0: none begun
    uint64_t state_version_sent_ = 0;
};
