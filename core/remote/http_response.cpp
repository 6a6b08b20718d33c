/*
 * Turns an HttpResponse into the bytes sent on the socket, and builds the common JSON, HTML and
 * error answers. One table gives each status both its reason phrase and the sentence a JSON error
 * carries; a status missing from the table falls to its last row. http_response_text writes the
 * status line, the fixed headers, Connection, the extra headers and then the body, in that order;
 * the builders only fill an HttpResponse for it.
 */
#include "core/remote/http_response.h"

#include <array>

#include "core/remote/remote_json.h"

namespace {

struct StatusText {
    int status;
    std::string_view phrase;
    std::string_view error_reason;  // empty for a status that is no error
};

// The last row, status 0, is the fallback for any status not listed. It must stay last, because
// status_text and http_error_reason both take back().
constexpr std::array<StatusText, 15> status_texts{{
    {101, "Switching Protocols", ""},
    {200, "OK", ""},
    {400, "Bad Request", "the request is malformed"},
    {401, "Unauthorized", "a valid access token is required"},
    {403, "Forbidden", "requests from another site or host are not accepted"},
    {404, "Not Found", "there is no such endpoint"},
    {405, "Method Not Allowed", "this endpoint does not take that method"},
    {411, "Length Required", "a body must be sent with Content-Length, not chunked"},
    {413, "Content Too Large", "the request body is too large"},
    {426, "Upgrade Required", "only WebSocket version 13 is spoken"},
    {431, "Request Header Fields Too Large", "the request headers are too large"},
    {500, "Internal Server Error", "the board could not answer"},
    {503, "Service Unavailable", "the board is not ready"},
    {505, "HTTP Version Not Supported", "only HTTP/1.0 and HTTP/1.1 are spoken"},
    {0, "Unknown", "the request failed"},
}};

// A linear search. 503 finds its own row; 302 matches none and gets the fallback, so its status
// line reads "HTTP/1.1 302 Unknown".
const StatusText& status_text(int status) {
    for (const StatusText& text : status_texts)
        if (text.status == status) return text;
    return status_texts.back();
}

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string_view connection_value(HttpConnection connection) {
    switch (connection) {
    case HttpConnection::keep_alive: return "keep-alive";
    case HttpConnection::close: return "close";
    case HttpConnection::upgrade: return "Upgrade";
    }
    return "close";
}

}  // namespace

std::string_view http_reason_phrase(int status) { return status_text(status).phrase; }

std::string_view http_error_reason(int status) {
    const std::string_view reason = status_text(status).error_reason;
    // 101 and 200 have an empty error reason. An error answer built with either still says "the
    // request failed" rather than an empty sentence.
    return reason.empty() ? status_texts.back().error_reason : reason;
}

std::string http_response_text(const HttpResponse& response) {
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " ";
    text += http_reason_phrase(response.status);
    text += "\r\n";
    auto add = [&text](std::string_view name, std::string_view value) {
        // A name or value holding CR or LF is dropped whole, so caller text can never start a
        // header of its own or end the header block early.
        if (has_line_break(name) || has_line_break(value)) return;
        text.append(name).append(": ").append(value).append("\r\n");
    };
    // A 1xx answer has no body, so Content-Length, Content-Type and the body are all left out; a
    // 101 is only the status line and headers.
    const bool informational = response.status >= 100 && response.status < 200;
    if (!informational) {
        add("Content-Length", std::to_string(response.body.size()));
        if (!response.content_type.empty()) add("Content-Type", response.content_type);
        add("Cache-Control", "no-store");
        add("X-Content-Type-Options", "nosniff");
    }
    add("Connection", connection_value(response.connection));
    for (const auto& [name, value] : response.extra_headers) add(name, value);
    text += "\r\n";
    if (!informational) text += response.body;
    return text;
}

HttpResponse json_response(int status, std::string json, HttpConnection connection) {
    return {status, std::string(json_content_type), std::move(json), connection, {}};
}

HttpResponse html_response(std::string html, HttpConnection connection) {
    return {200, std::string(html_content_type), std::move(html), connection, {}};
}

HttpResponse json_error_response(int status, HttpConnection connection) {
    HttpResponse response = json_response(status, error_json(http_error_reason(status)), connection);
    // Only a 401 gets an extra header; the status and connection of every other error pass through
    // unchanged.
    if (status == 401) response.extra_headers.emplace_back("WWW-Authenticate", "Bearer");
    return response;
}
