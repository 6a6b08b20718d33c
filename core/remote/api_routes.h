#pragma once
// What a request asks of the remote control, from its method, path and query. The board's commands
// (GET or POST, answered 200 {"ok":true}):
//   /api/play/N  /api/stop/N  /api/toggle/N  /api/press/N  /api/release/N   N a slot, 1..140
//   /api/stop-all   /api/fade-all[?ms=M] (M 0..10000; absent: the board's setting)   /api/page/P (1..6)
// and, GET only: /api/state, /api/slots, /ws (the WebSocket upgrade) and / (the phone page).
// A path of none of these is 404; a known path with another method 405 (before its number is
// looked at); a number that is not plain digits in its range 400.
#include <string>

#include "core/commands/command.h"
#include "core/remote/http_request.h"
#include "core/remote/http_response.h"

enum class RouteKind {
    command,             // `command` for the board
    state,               // GET /api/state
    slots,               // GET /api/slots
    websocket,           // GET /ws
    page,                // GET /
    not_found,           // 404
    bad_number,          // 400
    method_not_allowed,  // 405, with `allow`
};

struct Route {
    RouteKind kind = RouteKind::not_found;
    Command command;    // for RouteKind::command
    std::string allow;  // for RouteKind::method_not_allowed: "GET" or "GET, POST"

    // 200 for a route the server answers, else the status it refuses with.
    int status() const;
};

Route route_request(const HttpRequest& request);

// The JSON error answer of a refused route (404, 400, or 405 with its Allow header).
HttpResponse route_error_response(const Route& route, HttpConnection connection);
