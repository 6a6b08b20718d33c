#pragma once
// HTTP/1.1 requests read from a socket's bytes as they arrive. The remote control's server feeds the
// parser whatever each receive gives and takes complete requests from it, one at a time; the bytes
// after a request (a pipelined request, or WebSocket frames after an upgrade) stay for the next.
//
// What the parser accepts: a request line "METHOD /target HTTP/1.0" or "HTTP/1.1" (origin form only:
// a target starting with '/'), header lines "Name: value" ended by CRLF, an empty line, and a body of
// exactly Content-Length bytes. What it refuses, with the status to answer and then close:
//   400  anything malformed: a bare CR or LF, a folded header line, a space before the colon, a control
//        character, a bad percent escape in the path or query, a NUL in the decoded path, a second
//        Content-Length or Host, a Content-Length that is not digits
//   411  any Transfer-Encoding (chunked bodies are not taken: the board's clients send Content-Length)
//   413  a body over max_http_body bytes, refused as soon as its Content-Length is read
//   431  a head (request line, headers and the empty line) over max_http_head bytes
//   505  a well-formed HTTP version other than 1.0 and 1.1
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr size_t max_http_head = 16 * 1024;
inline constexpr size_t max_http_body = 64 * 1024;

struct HttpHeader {
    std::string name;   // as sent
    std::string value;  // without the spaces around it
};

struct HttpRequest {
    std::string method;                                       // as sent, case-sensitive ("GET")
    std::string target;                                       // as sent ("/api/fade-all?ms=500")
    std::string path;                                         // percent-decoded, without the query
    std::vector<std::pair<std::string, std::string>> query;   // decoded names and values, in order
    int minor_version = 1;                                    // HTTP/1.0 or HTTP/1.1
    std::vector<HttpHeader> headers;
    std::string body;

    // The value of the first header named `name` in any letter case; nullptr when there is none.
    const std::string* header(std::string_view name) const;
    // The value of the first query parameter named `name` (names compare exactly); nullopt when absent.
    std::optional<std::string> query_parameter(std::string_view name) const;
    // Whether the connection stays open after the answer: HTTP/1.1 unless a Connection header lists
    // "close"; HTTP/1.0 only when a Connection header lists "keep-alive".
    bool keep_alive() const;
    // Whether any header named `name` lists `token` among its comma-separated values (letter case
    // ignored): "Connection: keep-alive, Upgrade" lists "upgrade".
    bool header_lists(std::string_view name, std::string_view token) const;
};

// Percent-decoding; with `plus_is_space` (a query) '+' is a space. nullopt for a '%' not followed by
// two hex digits.
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space);

class HttpRequestParser {
public:
    enum class Progress {
        need_more,  // the bytes so far do not finish a request
        request,    // take_request() gives it; call parse() again for a pipelined one
        error,      // error_status() is what to answer before closing; the parser takes nothing more
    };

    // Appends bytes as they came from the socket. Call parse() until it says need_more after each
    // feed, so that no more than one request and one receive are ever held.
    void feed(std::string_view bytes);
    Progress parse();
    HttpRequest take_request();
    int error_status() const { return error_status_; }
    // The bytes fed and not yet parsed (after an upgrade: the first WebSocket frames); taken away.
    std::string take_unparsed();
    // How many bytes are held that no request has taken yet (a request begun, not finished).
    size_t buffered() const { return buffer_.size(); }

private:
    Progress fail(int status);
    Progress parse_head(size_t head_end);

    std::string buffer_;
    size_t searched_ = 0;             // how far the end of the head has been looked for
    std::optional<size_t> body_size_;  // set once the head is read: the request's body still awaited
    HttpRequest request_;
    int error_status_ = 0;
};
