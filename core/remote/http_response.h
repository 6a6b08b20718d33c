#pragma once
// The server's answers as the bytes to send: status line, headers, empty line, body. Every answer
// says Cache-Control: no-store (the board's state changes from one moment to the next) and
// X-Content-Type-Options: nosniff, and says whether the connection stays open.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr std::string_view json_content_type = "application/json; charset=utf-8";
inline constexpr std::string_view html_content_type = "text/html; charset=utf-8";

enum class HttpConnection {
    keep_alive,  // Connection: keep-alive
    close,       // Connection: close; the server closes once the answer is sent
    upgrade,     // Connection: Upgrade (101 Switching Protocols: the socket speaks WebSocket next)
};

struct HttpResponse {
    int status = 200;
    std::string content_type;  // none for an answer without a body
    std::string body;
    HttpConnection connection = HttpConnection::keep_alive;
    std::vector<std::pair<std::string, std::string>> extra_headers;  // "Allow", "Sec-WebSocket-Accept", ...
};

// The standard reason phrase of a status ("Not Found"); "Unknown" for one this server never sends.
std::string_view http_reason_phrase(int status);

// The short English sentence a JSON error gives for a status the server refuses with.
std::string_view http_error_reason(int status);

// The answer's bytes. A 1xx answer has no Content-Length, no Content-Type and no body; any other has
// a Content-Length. A header whose name or value holds CR or LF is left out (no header injection).
std::string http_response_text(const HttpResponse& response);

HttpResponse json_response(int status, std::string json, HttpConnection connection);
HttpResponse html_response(std::string html, HttpConnection connection);

// {"error":"<reason>"} with the status; a 401 also says WWW-Authenticate: Bearer. An error answer
// closes the connection when the request could not be read to its end (`connection` is then close).
HttpResponse json_error_response(int status, HttpConnection connection);
