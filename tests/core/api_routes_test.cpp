// Every path the remote control knows, with its methods and numbers: the command or page it names,
// or the status it is refused with.
#include <gtest/gtest.h>

#include "core/remote/api_routes.h"
#include "core/remote/remote_commands.h"
#include "core/remote/remote_json.h"
#include "tests/core/request_text.h"

namespace {

// Wraps the method and target in a whole HTTP/1.1 request with a Host header and routes the parsed
// result, so each case checks routing alone.
Route route_of(const std::string& method, const std::string& target) {
    return route_request(request_from(method + " " + target + " HTTP/1.1\r\nHost: localhost:8080\r\n\r\n"));
}

// Slots are read as decimal numbers within 1..140 and pages within 1..6, so leading zeros and
// percent escapes that decode to digits are accepted: /api/play/007 names slot 7.
TEST(ApiRoutes, TheBoardsCommands) {
    const struct {
        const char* target;
        Command command;
    } cases[] = {
        {"/api/play/1", {CommandKind::play, 1}},
        {"/api/play/140", {CommandKind::play, 140}},
        {"/api/play/007", {CommandKind::play, 7}},
        {"/api/play/%33", {CommandKind::play, 3}},  // the path is read decoded
        {"/api/stop/20", {CommandKind::stop_effect, 20}},
        {"/api/toggle/121", {CommandKind::toggle, 121}},
        {"/api/press/5", {CommandKind::press, 5}},
        {"/api/release/5", {CommandKind::release, 5}},
        {"/api/stop-all", {CommandKind::stop_all}},
        {"/api/stop-all?token=ab", {CommandKind::stop_all}},
        {"/api/fade-all", {CommandKind::fade_all, 0, 0, -1}},
        {"/api/fade-all?ms=0", {CommandKind::fade_all, 0, 0, 0}},
        {"/api/fade-all?token=x&ms=10000", {CommandKind::fade_all, 0, 0, 10000}},
        {"/api/page/1", {CommandKind::show_page, 0, 1}},
        {"/api/page/6", {CommandKind::show_page, 0, 6}},
    };
    // fade-all with no ms carries -1 in its last field, apart from an explicit ms=0, and a token
    // in the query leaves the command unchanged; every target must give the same command and 200
    // under GET and POST.
    for (const auto& c : cases) {
        for (const char* method : {"GET", "POST"}) {
            const Route route = route_of(method, c.target);
            EXPECT_EQ(RouteKind::command, route.kind) << method << " " << c.target;
            EXPECT_EQ(c.command, route.command) << method << " " << c.target;
            EXPECT_EQ(200, route.status());
        }
    }
}

// These routes answer GET only; POST gets method_not_allowed with an Allow value of just GET.
TEST(ApiRoutes, TheReadingsThePageAndTheWebSocket) {
    const std::pair<const char*, RouteKind> cases[] = {
        {"/api/state", RouteKind::state}, {"/api/slots", RouteKind::slots}, {"/ws", RouteKind::websocket},
        {"/", RouteKind::page},           {"/?token=abc", RouteKind::page},
    };
    for (const auto& [target, kind] : cases) {
        EXPECT_EQ(kind, route_of("GET", target).kind) << target;
        const Route post = route_of("POST", target);
        EXPECT_EQ(RouteKind::method_not_allowed, post.kind) << target;
        EXPECT_EQ("GET", post.allow) << target;
    }
}

// 400 means a known command path with a bad operand, 404 an unknown path (matched
// case-sensitively, trailing slash included), and 405 a known path under another method. PUT
// /api/play/abc gives 405, not 400, so the method is judged before the operand; lowercase get
// counts as a different method.
TEST(ApiRoutes, RefusedRequestsAndTheirStatus) {
    const struct {
        const char* method;
        const char* target;
        int status;
    } cases[] = {
        {"GET", "/api/play/0", 400},         {"GET", "/api/play/141", 400},        {"GET", "/api/play/+3", 400},
        {"GET", "/api/play/-3", 400},        {"GET", "/api/play/3x", 400},         {"GET", "/api/play/%203", 400},
        {"GET", "/api/play/", 400},          {"GET", "/api/play/3/", 400},         {"GET", "/api/play/3/4", 400},
        {"GET", "/api/play/99999999999999999999", 400},                            {"GET", "/api/play/4294967299", 400},
        {"GET", "/api/page/0", 400},         {"GET", "/api/page/7", 400},          {"GET", "/api/fade-all?ms=10001", 400},
        {"GET", "/api/fade-all?ms=-1", 400}, {"GET", "/api/fade-all?ms=", 400},    {"GET", "/api/fade-all?ms=+5", 400},
        {"GET", "/api/fade-all?ms=1e3", 400},
        {"GET", "/api/play", 404},           {"GET", "/api/PLAY/3", 404},          {"GET", "/api/stop-all/", 404},
        {"GET", "/api", 404},                {"GET", "/index.html", 404},          {"GET", "/ws/", 404},
        {"GET", "/api/state/", 404},         {"GET", "//", 404},                   {"GET", "/api/preview/3", 404},
        {"PUT", "/api/play/3", 405},         {"DELETE", "/api/stop-all", 405},     {"HEAD", "/", 405},
        {"get", "/api/state", 405},          {"PUT", "/api/play/abc", 405},        {"OPTIONS", "/api/fade-all", 405},
    };
    // 4294967299 is 2^32 + 3, so a number cut to 32 bits would read as slot 3; the case checks
    // that it is refused with 400 instead.
    for (const auto& c : cases) {
        const Route route = route_of(c.method, c.target);
        EXPECT_EQ(c.status, route.status()) << c.method << " " << c.target;
        const HttpResponse response = route_error_response(route, HttpConnection::keep_alive);
        EXPECT_EQ(c.status, response.status);
        // Only a 405 answer carries Allow, and it must be the first extra header.
        const bool has_allow = !response.extra_headers.empty() && response.extra_headers[0].first == "Allow";
        EXPECT_EQ(c.status == 405, has_allow) << c.method << " " << c.target;
    }
    // Command paths allow both methods, listed as GET, POST.
    EXPECT_EQ("GET, POST", route_of("PUT", "/api/play/3").allow);
}

// Each named command is built both as a POST path and as a WebSocket JSON message with operand 2:
// slot and page operands go in the path, others as a query parameter named by operand_range, and
// commands without an operand get neither; both forms must give the same valid command.
TEST(ApiRoutes, PathsAndWebSocketMessagesNameTheSameCommands) {
    for (const RemoteCommandName& known : remote_command_names()) {
        const std::string name(known.name);
        const std::string key(operand_range(known.operand).name);
        const bool in_path = known.operand == CommandOperand::slot || known.operand == CommandOperand::page;
        const std::string target = "/api/" + name + (in_path ? "/2" : key.empty() ? "" : "?" + key + "=2");
        const std::string message = R"({"cmd":")" + name + "\"" + (key.empty() ? "" : ",\"" + key + "\":2") + "}";
        const Route route = route_of("POST", target);
        const RemoteCommand parsed = parse_remote_command(message);
        ASSERT_TRUE(parsed.command) << message << ": " << parsed.error;
        EXPECT_EQ(RouteKind::command, route.kind) << target;
        EXPECT_EQ(*parsed.command, route.command) << target << " and " << message;
        EXPECT_TRUE(command_is_valid(route.command)) << target;
    }
}

}  // namespace
