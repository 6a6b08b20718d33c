/*
 * Bytes from the socket go through received. Before an upgrade, an HTTP parser turns them into
 * requests, each answered in order by appending a whole response to output_. After a 101, a
 * WebSocket decoder reads them instead, and its text frames become board commands. The server's
 * loop pushes state frames between reads and lets the client go once closing_ is set and output_
 * has drained, or when expired or overflowing says so.
 */
#include "remote/remote_client.h"

#include "board/command_path.h"
#include "core/remote/api_routes.h"
#include "core/remote/http_response.h"
#include "core/remote/remote_json.h"
#include "remote/published_state.h"
#include "remote/remote_server.h"

namespace {

// A WebSocket that lets this much of what it was sent pile up is not reading: it is let go, so
// that it holds neither memory nor anyone else up.
constexpr size_t kMaxUnsentBytes = 1024 * 1024;

constexpr int kUnavailable = 503;

HttpConnection connection_for(const HttpRequest& request) {
    return request.keep_alive() ? HttpConnection::keep_alive : HttpConnection::close;
}

}  // namespace

void RemoteClient::received(std::string_view bytes, uint64_t now_ms) {
    last_activity_ms_ = now_ms;
    // Once closing, new input is dropped, so nothing is answered after the last response already
    // queued.
    if (closing_) return;
    if (websocket_) {
        received_frames(bytes);
        return;
    }
    // Set only at the first byte of a head; answer_requests moves or clears it as requests
    // complete.
    if (head_started_ms_ == 0) head_started_ms_ = now_ms;
    parser_.feed(bytes);
    answer_requests(now_ms);
}

void RemoteClient::answer_requests(uint64_t now_ms) {
    while (!closing_ && !websocket_) {
        switch (parser_.parse()) {
        case HttpRequestParser::Progress::need_more:
            // A connection that holds part of a request is timed from that part's arrival.
            if (parser_.buffered() == 0) head_started_ms_ = 0;
            return;
        case HttpRequestParser::Progress::error:
            output_ += http_response_text(json_error_response(parser_.error_status(), HttpConnection::close));
            closing_ = true;
            return;
        case HttpRequestParser::Progress::request:
            // Restarted at each whole request, so a pipelined next one is timed from now rather
            // than from the first one's start.
            head_started_ms_ = now_ms;
            answer(parser_.take_request());
            break;
        }
    }
}

void RemoteClient::answer(const HttpRequest& request) {
    const HttpConnection connection = connection_for(request);
    if (const int status = guard_request(request, context_.policy); status != 200) {
        // A 400 closes whatever the client asked for; other refusals follow its Connection header.
        output_ += http_response_text(json_error_response(status, status == 400 ? HttpConnection::close : connection));
        // closing_ is only ever set here, never cleared.
        closing_ = closing_ || status == 400 || connection == HttpConnection::close;
        return;
    }
    const Route route = route_request(request);
    HttpResponse response;
    switch (route.kind) {
    case RouteKind::command:
        // A command the board cannot take now is answered with 503.
        response = post_command(route.command)
                       ? json_response(200, ok_json(), connection)
                       : json_error_response(kUnavailable, connection);
        break;
    case RouteKind::state: response = json_response(200, published_state().json, connection); break;
    case RouteKind::slots: response = json_response(200, published_slots().json, connection); break;
    case RouteKind::page: response = html_response(context_.phone_page, connection); break;
    // The handshake queues its own response, so the shared output step below is skipped.
    case RouteKind::websocket: upgrade(request); return;
    default: response = route_error_response(route, connection); break;
    }
    output_ += http_response_text(response);
    if (response.connection == HttpConnection::close) closing_ = true;
}

void RemoteClient::upgrade(const HttpRequest& request) {
    const HttpResponse response = websocket_handshake_response(request);
    output_ += http_response_text(response);
    if (response.status != 101) {
        closing_ = true;
        return;
    }
    websocket_ = true;
    // state_version_sent_ is still 0, so any published state goes out at once; nothing goes while
    // nothing has been published.
    push_state_if_changed();  // the state at once, before anything changes
    // Frames the client sent right behind its handshake.
    if (std::string early = parser_.take_unparsed(); !early.empty()) received_frames(early);
}

void RemoteClient::received_frames(std::string_view bytes) {
    frames_.feed(bytes);
    // Drains every complete frame fed so far; need_more ends the loop until more bytes arrive.
    for (;;) {
        WebSocketEvent event = frames_.next();
        switch (event.kind) {
        case WebSocketEvent::Kind::need_more: return;
        case WebSocketEvent::Kind::text: {
            RemoteCommand asked = parse_remote_command(event.payload);
            if (!asked.command) output_ += websocket_text_frame(error_json(asked.error));
            else if (!post_command(*asked.command)) output_ += websocket_text_frame(error_json("the board is not ready"));
            break;
        }
        case WebSocketEvent::Kind::binary: output_ += websocket_text_frame(error_json("commands are sent as text")); break;
        // The decoder builds the reply frame; it is queued as is.
        case WebSocketEvent::Kind::ping: output_ += event.reply; break;
        case WebSocketEvent::Kind::pong: break;
        case WebSocketEvent::Kind::close:
        case WebSocketEvent::Kind::error:
            // The decoder's reply is queued before closing is set, so it is still sent before the
            // connection ends.
            output_ += event.reply;
            closing_ = true;
            return;
        }
    }
}

void RemoteClient::push_state_if_changed() {
    if (!websocket_ || closing_) return;
    PublishedText state = published_state();
    // For example, with version 7 sent and version 7 still published, nothing is queued; a publish
    // of 8 sends one frame.
    if (state.version == 0 || state.version == state_version_sent_) return;
    state_version_sent_ = state.version;
    output_ += websocket_text_frame(state.json);
}

bool RemoteClient::expired(uint64_t now_ms) const {
    // A WebSocket never times out here; only overflowing, a close or a lost socket ends it.
    if (websocket_) return false;
    // While a head is being read, only that head's age counts, not the time since the last byte.
    if (head_started_ms_ != 0) return now_ms - head_started_ms_ > kRequestHeadTimeoutMs;
    return now_ms - last_activity_ms_ > kKeepAliveIdleMs;
}

bool RemoteClient::overflowing() const { return output_.size() > kMaxUnsentBytes; }
