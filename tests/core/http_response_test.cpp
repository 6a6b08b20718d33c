// The server's answers as bytes: exact head lines, a JSON error with a reason for every refusal, and
// no header that a CR or LF could split.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/remote/http_response.h"

namespace {

// Content-Length 11 is the byte length of the body, and the header lines come in this fixed order,
// each ending in CRLF.
TEST(HttpResponse, AJsonAnswerIsWrittenExactly) {
    EXPECT_EQ("HTTP/1.1 200 OK\r\n"
              "Content-Length: 11\r\n"
              "Content-Type: application/json; charset=utf-8\r\n"
              "Cache-Control: no-store\r\n"
              "X-Content-Type-Options: nosniff\r\n"
              "Connection: keep-alive\r\n"
              "\r\n"
              "{\"ok\":true}",
              http_response_text(json_response(200, R"({"ok":true})", HttpConnection::keep_alive)));
}

TEST(HttpResponse, ThePageIsHtmlAndCountsItsBytes) {
    // The body is 13 bytes: 3 for <p>, 3 each for the two UTF-8 characters and 4 for </p>, so the
    // length counts bytes, not characters.
    const std::string text = http_response_text(html_response("<p>开场</p>", HttpConnection::close));
    EXPECT_NE(std::string::npos, text.find("\r\nContent-Length: 13\r\n"));
    EXPECT_NE(std::string::npos, text.find("\r\nContent-Type: text/html; charset=utf-8\r\n"));
    EXPECT_NE(std::string::npos, text.find("\r\nConnection: close\r\n"));
}

TEST(HttpResponse, EveryRefusalSaysWhyInJson) {
    // Each listed status must have a known reason phrase and a JSON error reason of its own,
    // unlike the fallback that 999 gets.
    for (int status : {400, 401, 403, 404, 405, 411, 413, 426, 431, 500, 503, 505}) {
        const HttpResponse response = json_error_response(status, HttpConnection::close);
        EXPECT_EQ(status, response.status);
        EXPECT_NE("Unknown", http_reason_phrase(status)) << status;
        const auto body = nlohmann::json::parse(response.body);
        ASSERT_TRUE(body.contains("error")) << response.body;
        EXPECT_EQ(std::string(http_error_reason(status)), body["error"].get<std::string>());
        EXPECT_NE(http_error_reason(999), http_error_reason(status)) << status << " has a reason of its own";
        const std::string text = http_response_text(response);
        EXPECT_TRUE(text.starts_with("HTTP/1.1 " + std::to_string(status) + " " + std::string(http_reason_phrase(status)) + "\r\n"));
        EXPECT_TRUE(text.ends_with("\r\n\r\n" + response.body));
    }
    // 401 is the one status here checked for an extra header: WWW-Authenticate with the value
    // Bearer.
    const auto unauthorized = json_error_response(401, HttpConnection::keep_alive).extra_headers;
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"WWW-Authenticate", "Bearer"}}), unauthorized);
}

TEST(HttpResponse, SwitchingProtocolsHasNoBodyOrLength) {
    // Though a body is set, a 101 answer writes neither it nor a Content-Length, and its
    // connection header reads Upgrade.
    HttpResponse response{101, "text/plain", "ignored", HttpConnection::upgrade, {{"Upgrade", "websocket"}}};
    EXPECT_EQ("HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n", http_response_text(response));
}

TEST(HttpResponse, AHeaderWithALineBreakIsLeftOut) {
    HttpResponse response = json_response(404, "{}", HttpConnection::close);
    // A header whose name or value holds CR or LF is dropped whole, so its injected text never
    // appears, while the others are still written.
    response.extra_headers = {{"X-A", "1\r\nSet-Cookie: x=1"}, {"X-B\n", "2"}, {"X-C", "3"}};
    const std::string text = http_response_text(response);
    EXPECT_EQ(std::string::npos, text.find("Set-Cookie"));
    EXPECT_EQ(std::string::npos, text.find("X-B"));
    EXPECT_NE(std::string::npos, text.find("\r\nX-C: 3\r\n"));
}

}  // namespace
