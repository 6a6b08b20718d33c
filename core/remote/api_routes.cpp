/*
 * Turns an HTTP request into a Route. Exact GET-only paths are compared first. Any other path
 * under /api/ goes to command_route, which looks the name up with find_remote_command and parses
 * its slot, page or fade operand. Every other path gets the default Route, which is 404.
 * route_error_response turns a refused route into its JSON answer.
 */
#include "core/remote/api_routes.h"

#include <array>
#include <string_view>

#include "core/remote/remote_commands.h"

namespace {

// The board's commands live under /api/<name>, with the slot or page as one more step.
constexpr std::string_view command_prefix = "/api/";

// The GET-only paths.
struct Reading {
    std::string_view path;
    RouteKind kind;
};

// Compared exactly, so "/api/state/" or "/index" match nothing here, and "/" matches only the
// root.
constexpr std::array<Reading, 4> readings{{
    {"/api/state", RouteKind::state},
    {"/api/slots", RouteKind::slots},
    {"/ws", RouteKind::websocket},
    {"/", RouteKind::page},
}};

Route method_not_allowed(std::string allow) { return {RouteKind::method_not_allowed, {}, std::move(allow)}; }

// /api/<name>[/<number>][?ms=M]: the command, or why there is none.
Route command_route(const HttpRequest& request) {
    const std::string_view rest = std::string_view(request.path).substr(command_prefix.size());
    const std::string_view name = rest.substr(0, rest.find('/'));
    const RemoteCommandName* known = find_remote_command(name);
    if (!known) return {};
    const bool number_in_path = known->operand == CommandOperand::slot || known->operand == CommandOperand::page;
    if (number_in_path != (rest.size() > name.size())) return {};  // "/api/play", "/api/stop-all/"
    // The method is checked before any number, so DELETE /api/play/abc gets 405 rather than 400.
    if (request.method != "GET" && request.method != "POST") return method_not_allowed("GET, POST");

    const OperandRange range = operand_range(known->operand);
    int value = known->operand == CommandOperand::fade_ms ? -1 : 0;  // no ms: the board's setting
    std::optional<std::string> number;
    if (number_in_path) number = std::string(rest.substr(name.size() + 1));
    else if (known->operand == CommandOperand::fade_ms) number = request.query_parameter(std::string(range.name));
    // An absent number keeps the default value; a number that is present but fails parsing or its
    // range gives 400.
    if (number && !parse_number_in_range(*number, range.lowest, range.highest, value)) return {RouteKind::bad_number, {}, {}};
    return {RouteKind::command, remote_command(*known, value), {}};
}

}  // namespace

int Route::status() const {
    switch (kind) {
    case RouteKind::not_found: return 404;
    case RouteKind::bad_number: return 400;
    case RouteKind::method_not_allowed: return 405;
    default: return 200;
    }
}

Route route_request(const HttpRequest& request) {
    for (const Reading& reading : readings) {
        if (request.path != reading.path) continue;
        // A known reading path with any other method, POST included, answers 405 with Allow "GET".
        if (request.method != "GET") return method_not_allowed("GET");
        return {reading.kind, {}, {}};
    }
    if (!request.path.starts_with(command_prefix)) return {};
    return command_route(request);
}

HttpResponse route_error_response(const Route& route, HttpConnection connection) {
    HttpResponse response = json_error_response(route.status(), connection);
    if (route.kind == RouteKind::method_not_allowed) response.extra_headers.emplace_back("Allow", route.allow);
    return response;
}
