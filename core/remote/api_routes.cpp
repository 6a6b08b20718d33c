#include "core/remote/api_routes.h"

#include <array>
#include <string_view>

namespace {

enum class Operand { none, slot, page, optional_ms };

struct RouteEntry {
    std::string_view path;  // the whole path, or the part before the number when it ends in '/'
    RouteKind kind;
    CommandKind command;
    Operand operand;
    bool post_too;  // the board's commands take POST as well as GET
};

constexpr std::array<RouteEntry, 12> routes{{
    {"/api/play/", RouteKind::command, CommandKind::play, Operand::slot, true},
    {"/api/stop/", RouteKind::command, CommandKind::stop_effect, Operand::slot, true},
    {"/api/toggle/", RouteKind::command, CommandKind::toggle, Operand::slot, true},
    {"/api/press/", RouteKind::command, CommandKind::press, Operand::slot, true},
    {"/api/release/", RouteKind::command, CommandKind::release, Operand::slot, true},
    {"/api/page/", RouteKind::command, CommandKind::show_page, Operand::page, true},
    {"/api/stop-all", RouteKind::command, CommandKind::stop_all, Operand::none, true},
    {"/api/fade-all", RouteKind::command, CommandKind::fade_all, Operand::optional_ms, true},
    {"/api/state", RouteKind::state, {}, Operand::none, false},
    {"/api/slots", RouteKind::slots, {}, Operand::none, false},
    {"/ws", RouteKind::websocket, {}, Operand::none, false},
    {"/", RouteKind::page, {}, Operand::none, false},
}};

const RouteEntry* find_entry(std::string_view path) {
    for (const RouteEntry& entry : routes) {
        const bool takes_number = entry.operand == Operand::slot || entry.operand == Operand::page;
        if (takes_number ? path.starts_with(entry.path) : path == entry.path) return &entry;
    }
    return nullptr;
}

// The command of a matched entry with its number read; nullopt for a bad number.
std::optional<Command> entry_command(const RouteEntry& entry, const HttpRequest& request) {
    Command command{entry.command};
    const std::string_view number = std::string_view(request.path).substr(entry.path.size());
    switch (entry.operand) {
    case Operand::slot:
        if (!parse_number_in_range(number, first_command_slot, last_command_slot, command.slot)) return std::nullopt;
        break;
    case Operand::page:
        if (!parse_number_in_range(number, first_command_page, last_command_page, command.page)) return std::nullopt;
        break;
    case Operand::optional_ms:
        if (const auto ms = request.query_parameter("ms"); ms && !parse_number_in_range(*ms, 0, max_fade_all_ms, command.fade_ms))
            return std::nullopt;
        break;
    case Operand::none: break;
    }
    return command;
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
    const RouteEntry* entry = find_entry(request.path);
    if (!entry) return {};
    const bool allowed = request.method == "GET" || (entry->post_too && request.method == "POST");
    if (!allowed) return {RouteKind::method_not_allowed, {}, entry->post_too ? "GET, POST" : "GET"};
    if (entry->kind != RouteKind::command) return {entry->kind, {}, {}};
    const std::optional<Command> command = entry_command(*entry, request);
    if (!command) return {RouteKind::bad_number, {}, {}};
    return {RouteKind::command, *command, {}};
}

HttpResponse route_error_response(const Route& route, HttpConnection connection) {
    HttpResponse response = json_error_response(route.status(), connection);
    if (route.kind == RouteKind::method_not_allowed) response.extra_headers.emplace_back("Allow", route.allow);
    return response;
}
