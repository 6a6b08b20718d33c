/*
 * Parses HTTP/1.x requests incrementally from bytes handed to feed. parse scans the buffer for the
 * empty line ending the head, parse_head reads the request line and header lines through the
 * read_* helpers, and parse then waits for a Content-Length body. Each parse yields at most one
 * request, so pipelined bytes stay buffered for the next call. A refusal goes through fail, which
 * records the status so later feed and parse calls do nothing.
 */
#include "core/remote/http_request.h"

#include <algorithm>
#include <charconv>

#include "core/text/ascii_case.h"

namespace {

constexpr std::string_view crlf = "\r\n";

// The characters of a method or a header name (RFC 9110's tchar).
bool is_token_char(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The empty string is not a token.
bool is_token(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), is_token_char); }

// A header value's characters: visible ASCII, space, tab and any byte of a multibyte UTF-8 text.
bool is_value_char(char c) {
    // Bytes 0x80 and up pass so UTF-8 text is accepted; other control bytes and DEL are refused.
    const auto b = static_cast<unsigned char>(c);
    return b == '\t' || (b >= 0x20 && b != 0x7F);
}

std::string_view trim_spaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

constexpr int bad_request = 400, length_required = 411, body_too_large = 413, head_too_large = 431,
              version_not_supported = 505;

// The request line's "HTTP/1.x": 0 when it is well formed and not one we speak, else the status.
int read_version(std::string_view text, int& minor) {
    // Only digits pass, because hex_value's letters compare above '9'. "HTTP/1.1" returns 0 with
    // minor 1, "HTTP/2.0" gives 505 and "HTTP/1.a" gives 400.
    if (text.size() != 8 || !text.starts_with("HTTP/") || text[6] != '.' || hex_value(text[5]) < 0 ||
        hex_value(text[7]) < 0 || text[5] > '9' || text[7] > '9')
        return bad_request;
    if (text[5] != '1' || (text[7] != '0' && text[7] != '1')) return version_not_supported;
    minor = text[7] - '0';
    return 0;
}

// The target's query "a=1&b=two" as decoded pairs; false for a bad percent escape.
bool read_query(std::string_view query, std::vector<std::pair<std::string, std::string>>& pairs) {
    // "a=1&&b=2" skips the empty part, a part without '=' gets an empty value, and '+' decodes to
    // a space. Pairs decoded before a bad escape remain in `pairs`.
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;
        const size_t equals = part.find('=');
        auto name = percent_decode(part.substr(0, equals), true);
        auto value = percent_decode(equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1), true);
        if (!name || !value) return false;
        pairs.emplace_back(std::move(*name), std::move(*value));
    }
    return true;
}

// "METHOD /target HTTP/1.x" into the request; 0 or the status to refuse it with.
int read_request_line(std::string_view line, HttpRequest& request) {
    // Only the first two spaces split the line. A third space leaves more than eight characters of
    // version, which read_version refuses with 400.
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos) return bad_request;
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    if (!is_token(method) || target.empty() || target.front() != '/') return bad_request;
    // Space, control bytes, DEL, bytes above 0x7E and '#' are all refused.
    const bool target_visible = std::all_of(target.begin(), target.end(), [](char c) {
        return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F && c != '#';
    });
    if (!target_visible) return bad_request;
    // The version is checked before decoding, so an HTTP/2 line with a bad escape gets 505.
    if (const int status = read_version(line.substr(second + 1), request.minor_version)) return status;

    const size_t question = target.find('?');
    // The path keeps '+' as it is. A decoded NUL is refused.
    auto path = percent_decode(target.substr(0, question), false);
    if (!path || path->find('\0') != std::string::npos) return bad_request;
    if (question != std::string_view::npos && !read_query(target.substr(question + 1), request.query)) return bad_request;
    request.method = method;
    request.target = target;
    request.path = std::move(*path);
    return 0;
}

// One "Name: value" line into the request; 0 or the status to refuse it with.
int read_header_line(std::string_view line, HttpRequest& request, std::optional<size_t>& content_length) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return bad_request;
    const std::string_view name = line.substr(0, colon);  // a folded line starts with a space: no token
    const std::string_view value = trim_spaces(line.substr(colon + 1));
    if (!is_token(name) || !std::all_of(value.begin(), value.end(), is_value_char)) return bad_request;
    // Any Transfer-Encoding gives 411, so only Content-Length bodies are ever read.
    if (equals_ignoring_ascii_case(name, "Transfer-Encoding")) return length_required;
    // Only headers already stored are searched, so it is the second Host line that gets 400.
    if (equals_ignoring_ascii_case(name, "Host") && request.header("Host")) return bad_request;
    if (equals_ignoring_ascii_case(name, "Content-Length")) {
        // A second Content-Length gives 400 even with the same value, as do signs or inner spaces.
        if (content_length || value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
            return bad_request;
        size_t length = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        // Only digits remain here, so from_chars fails only on overflow. That, like a length past
        // max_http_body, gives 413.
        if (error != std::errc() || end != value.data() + value.size() || length > max_http_body) return body_too_large;
        content_length = length;
    }
    // Content-Length is kept as an ordinary header too.
    request.headers.push_back({std::string(name), std::string(value)});
    return 0;
}

}  // namespace

// A '%' needs two characters after it, so "%4" fails. "a%20b" gives "a b". An escape can yield any
// byte, NUL included.
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += plus_is_space && text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The first header of that name, compared ignoring ASCII case. The pointer is valid while
// `headers` is unchanged.
const std::string* HttpRequest::header(std::string_view name) const {
    for (const HttpHeader& h : headers)
        if (equals_ignoring_ascii_case(h.name, name)) return &h.value;
    return nullptr;
}

// The name is compared exactly, case included, and the first pair wins.
std::optional<std::string> HttpRequest::query_parameter(std::string_view name) const {
    for (const auto& [key, value] : query)
        if (key == name) return value;
    return std::nullopt;
}

// Every header of that name is searched as a comma list with spaces trimmed, so "Connection:
// Upgrade, Keep-Alive" lists keep-alive.
bool HttpRequest::header_lists(std::string_view name, std::string_view token) const {
    for (const HttpHeader& h : headers) {
        if (!equals_ignoring_ascii_case(h.name, name)) continue;
        std::string_view list = h.value;
        while (!list.empty()) {
            const size_t comma = list.find(',');
            if (equals_ignoring_ascii_case(trim_spaces(list.substr(0, comma)), token)) return true;
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        }
    }
    return false;
}

bool HttpRequest::keep_alive() const {
    // HTTP/1.1 stays open unless close is listed; 1.0 only when keep-alive is listed.
    return minor_version >= 1 ? !header_lists("Connection", "close") : header_lists("Connection", "keep-alive");
}

void HttpRequestParser::feed(std::string_view bytes) {
    // After a failure, bytes are dropped.
    if (error_status_ == 0) buffer_.append(bytes);
}

HttpRequestParser::Progress HttpRequestParser::fail(int status) {
    // searched_ is left alone; the error check at the top of parse means it is never read again.
    error_status_ = status;
    buffer_.clear();
    body_size_.reset();
    return Progress::error;
}

HttpRequestParser::Progress HttpRequestParser::parse() {
    if (error_status_ != 0) return Progress::error;
    // Set after every head, to 0 when there is no Content-Length.
    if (body_size_) {
        if (buffer_.size() < *body_size_) return Progress::need_more;
        request_.body = buffer_.substr(0, *body_size_);
        buffer_.erase(0, *body_size_);
        body_size_.reset();
        return Progress::request;
    }
    // Empty lines before a request line are skipped (some clients send one after a body).
    if (searched_ == 0) {
        size_t skip = 0;
        while (buffer_.compare(skip, crlf.size(), crlf) == 0) skip += crlf.size();
        buffer_.erase(0, skip);
    }
    // The head ends at the first empty line; a CR must start a CRLF and an LF end one.
    const size_t limit = std::min(buffer_.size(), max_http_head);
    // Resumes at searched_, so bytes scanned by earlier calls are not scanned again.
    for (; searched_ < limit; ++searched_) {
        const char c = buffer_[searched_];
        if (c == '\r') {
            // A CR that is the last byte stops the scan without advancing, so it is checked again
            // once the next byte arrives.
            if (searched_ + 1 == buffer_.size()) break;
            if (buffer_[searched_ + 1] != '\n') return fail(bad_request);
        } else if (c == '\n') {
            if (searched_ == 0 || buffer_[searched_ - 1] != '\r') return fail(bad_request);
            // A LF with another LF two bytes back ends CR LF CR LF. searched_ >= 3 keeps that
            // index inside the buffer.
            if (searched_ >= 3 && buffer_[searched_ - 2] == '\n') return parse_head(searched_ + 1);
        }
    }
    // Reached only once the buffer holds at least max_http_head bytes without the empty line.
    if (searched_ >= max_http_head) return fail(head_too_large);
    return Progress::need_more;
}

HttpRequestParser::Progress HttpRequestParser::parse_head(size_t head_end) {
    request_ = HttpRequest();
    // head_end minus 4 drops the closing CR LF CR LF, leaving the request line and the header
    // lines joined by CR LF.
    std::string_view head(buffer_.data(), head_end - 2 * crlf.size());  // without the empty line
    const size_t line_end = head.find(crlf);
    if (const int status = read_request_line(head.substr(0, line_end), request_)) return fail(status);
    std::optional<size_t> content_length;
    // With no CR LF, the head is the request line alone.
    head = line_end == std::string_view::npos ? std::string_view() : head.substr(line_end + crlf.size());
    while (!head.empty()) {
        const size_t end = head.find(crlf);
        if (const int status = read_header_line(head.substr(0, end), request_, content_length)) return fail(status);
        head = end == std::string_view::npos ? std::string_view() : head.substr(end + crlf.size());
    }
    buffer_.erase(0, head_end);
    searched_ = 0;
    // Without Content-Length the body is 0 bytes, so the parse below returns the request at once
    // with an empty body.
    body_size_ = content_length.value_or(0);
    return parse();
}

// Call this before the next parse that completes a head, since parse_head replaces request_.
HttpRequest HttpRequestParser::take_request() { return std::move(request_); }

// Returns every byte after the last finished request, a partial head or body included, and resets
// the scan and body state.
std::string HttpRequestParser::take_unparsed() {
    std::string rest = std::move(buffer_);
    buffer_.clear();
    searched_ = 0;
    body_size_.reset();
    return rest;
}
