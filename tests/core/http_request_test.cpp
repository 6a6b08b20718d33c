// The remote control's requests read from a socket's bytes as they arrive: whole requests however the
// bytes are cut, pipelined ones kept apart, the limits exactly at their edge, and every malformed
// request refused with its status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/remote/http_request.h"
#include "tests/core/request_text.h"

namespace {

using Progress = HttpRequestParser::Progress;

// Every request the parser completes from `pieces` fed one after another; an error ends the list
// with a request whose method is "error <status>".
std::vector<HttpRequest> requests_from(const std::vector<std::string>& pieces) {
    // Feeds each piece, then parses until need_more, since one piece can complete several
    // pipelined requests; an error records its status in the method field and stops at once.
    HttpRequestParser parser;
    std::vector<HttpRequest> requests;
    for (const std::string& piece : pieces) {
        parser.feed(piece);
        for (Progress p = parser.parse(); p != Progress::need_more; p = parser.parse()) {
            if (p == Progress::error) {
                // Only the method is set; the rest of the request stays default.
                requests.push_back({"error " + std::to_string(parser.error_status())});
                return requests;
            }
            requests.push_back(parser.take_request());
        }
    }
    return requests;
}

// The Content-Length of 5 matches the body hello exactly, and with HTTP/1.1 and no Connection
// header the request keeps the connection alive.
const std::string post_request =
    "POST /api/play/3 HTTP/1.1\r\nHost: localhost:8080\r\nContent-Length: 5\r\n\r\nhello";
// A lowercase host header, a %20 in a query value that decodes to a space, and Connection: close,
// which ends keep-alive.
const std::string get_request =
    "GET /api/fade-all?ms=500&token=ab%20c HTTP/1.1\r\nhost: localhost:8080\r\nConnection: close\r\n\r\n";

void expect_the_pipelined_pair(const std::vector<HttpRequest>& requests, const std::string& where) {
    ASSERT_EQ(2u, requests.size()) << where;
    EXPECT_EQ("POST", requests[0].method) << where;
    EXPECT_EQ("/api/play/3", requests[0].path) << where;
    EXPECT_EQ("hello", requests[0].body) << where;
    EXPECT_TRUE(requests[0].keep_alive()) << where;
    EXPECT_EQ("GET", requests[1].method) << where;
    EXPECT_EQ("/api/fade-all", requests[1].path) << where;
    EXPECT_EQ(std::optional<std::string>("500"), requests[1].query_parameter("ms")) << where;
    EXPECT_EQ(std::optional<std::string>("ab c"), requests[1].query_parameter("token")) << where;
    EXPECT_EQ("", requests[1].body) << where;
    EXPECT_FALSE(requests[1].keep_alive()) << where;
}

// The cut runs from 0 to the full length, so an empty first or empty second piece is included;
// each split must still give the same two requests.
TEST(HttpRequestParser, APipelinedPairCutAtEveryByte) {
    const std::string both = post_request + get_request;
    for (size_t cut = 0; cut <= both.size(); ++cut)
        expect_the_pipelined_pair(requests_from({both.substr(0, cut), both.substr(cut)}), "cut at " + std::to_string(cut));
    std::vector<std::string> bytes;
    for (char c : both) bytes.emplace_back(1, c);
    expect_the_pipelined_pair(requests_from(bytes), "one byte at a time");
}

TEST(HttpRequestParser, ReadsTheRequestLineHeadersPathAndQuery) {
    // The path is percent-decoded, %E5%BC%80 giving the UTF-8 bytes of one character, while '+'
    // stays '+' in the path but becomes a space in query names and values. In the query a bare
    // name has an empty value, =v an empty name, the empty item between && is dropped, and %2B
    // gives '+'. Header names match case-insensitively.
    const HttpRequest r = request_from(
        "GET /a%20b/%E5%BC%80+x?flag&a+b=c+d&empty=&=v&&x=%2B HTTP/1.0\r\nHOST:  example:80 \r\nX-Two: 1\r\nx-two: 2\r\n\r\n");
    EXPECT_EQ("GET", r.method);
    EXPECT_EQ("/a%20b/%E5%BC%80+x?flag&a+b=c+d&empty=&=v&&x=%2B", r.target);
    EXPECT_EQ("/a b/开+x", r.path) << "a '+' in the path is itself";
    EXPECT_EQ(0, r.minor_version);
    const std::vector<std::pair<std::string, std::string>> query{{"flag", ""}, {"a b", "c d"}, {"empty", ""}, {"", "v"}, {"x", "+"}};
    EXPECT_EQ(query, r.query);
    EXPECT_EQ(std::nullopt, r.query_parameter("FLAG")) << "query names compare exactly";
    ASSERT_NE(nullptr, r.header("host"));
    EXPECT_EQ("example:80", *r.header("Host")) << "the spaces around a value are not part of it";
    EXPECT_EQ("1", *r.header("X-TWO")) << "the first of two headers of a name";
    EXPECT_EQ(nullptr, r.header("Content-Length"));
}

// Connection is read as a comma-separated, case-insensitive list: close anywhere in it ends
// keep-alive, closed is not close, HTTP/1.1 keeps alive by default and HTTP/1.0 only with
// Keep-Alive.
TEST(HttpRequestParser, KeepAliveFollowsTheVersionAndConnection) {
    const struct {
        const char* version;
        const char* connection;  // nullptr: no Connection header
        bool keep_alive;
    } cases[] = {
        {"HTTP/1.1", nullptr, true},     {"HTTP/1.1", "close", false},     {"HTTP/1.1", "Keep-Alive, CLOSE", false},
        {"HTTP/1.1", "keep-alive", true}, {"HTTP/1.1", "closed", true},    {"HTTP/1.0", nullptr, false},
        {"HTTP/1.0", "Keep-Alive", true}, {"HTTP/1.0", "close", false},
    };
    for (const auto& c : cases) {
        std::string text = std::string("GET / ") + c.version + "\r\n";
        if (c.connection) text += std::string("Connection: ") + c.connection + "\r\n";
        EXPECT_EQ(c.keep_alive, request_from(text + "\r\n").keep_alive()) << c.version << " " << (c.connection ? c.connection : "-");
    }
}

// A request whose head (request line, headers, empty line) is `size` bytes long.
std::string head_of_size(size_t size) {
    // start is 24 bytes and end 4, so size must be at least 28; the filler is size - 28 bytes of
    // 'a'.
    const std::string start = "GET / HTTP/1.1\r\nX-Fill: ", end = "\r\n\r\n";
    return start + std::string(size - start.size() - end.size(), 'a') + end;
}

TEST(HttpRequestParser, AHeadOfSixteenKilobytesIsTheLongestTaken) {
    // Exactly max_http_head bytes is accepted; one more gives 431.
    EXPECT_EQ(1u, requests_from({head_of_size(max_http_head)}).size());
    const auto over = requests_from({head_of_size(max_http_head + 1)});
    ASSERT_EQ(1u, over.size());
    EXPECT_EQ("error 431", over[0].method);
    // Refused as soon as the limit has passed, without waiting for the head's end.
    const std::string endless = "GET / HTTP/1.1\r\nX-Fill: " + std::string(max_http_head, 'a');
    EXPECT_EQ("error 431", requests_from({endless}).at(0).method);
    // A CR as the last byte of the limit, whose LF would pass it.
    const std::string cut = head_of_size(max_http_head + 1);
    // The first piece ends in \r\n\r with the head's final LF as byte max_http_head + 1; the
    // parser must not accept a head whose end falls past the limit.
    EXPECT_EQ("error 431", requests_from({cut.substr(0, max_http_head), cut.substr(max_http_head)}).at(0).method);
}

TEST(HttpRequestParser, ABodyOfSixtyFourKilobytesIsTheLongestTaken) {
    const auto post = [](size_t length) {
        return "POST /api/stop-all HTTP/1.1\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    };
    // A body of exactly max_http_body bytes, sent as a second piece, is taken whole.
    const auto at_limit = requests_from({post(max_http_body), std::string(max_http_body, 'b')});
    ASSERT_EQ(1u, at_limit.size());
    EXPECT_EQ(max_http_body, at_limit[0].body.size());
    // One over is refused from the head alone: the body is never waited for.
    EXPECT_EQ("error 413", requests_from({post(max_http_body + 1)}).at(0).method);
    // The first request, with Content-Length 0, is taken; the second's length exceeds what 64 bits
    // hold and is refused as too large with 413, not as malformed.
    EXPECT_EQ("error 413", requests_from({post(0) + "GET / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n"}).at(1).method);
}

// Duplicate Content-Length or Host headers, even with equal values, give 400; a well-formed
// version other than 1.0 or 1.1 gives 505 while a malformed one gives 400; Transfer-Encoding gives
// 411, even alongside a Content-Length.
TEST(HttpRequestParser, MalformedRequestsAreRefusedWithTheirStatus) {
    const struct {
        const char* text;
        int status;
    } cases[] = {
        {"GET / HTTP/1.1\nHost: a\n\n", 400},                         // bare LF
        {"GET / HTTP/1.1\r\nHost: a\rX: b\r\n\r\n", 400},              // bare CR
        {"GET / HTTP/1.1\r\nHost: a\r\n folded\r\n\r\n", 400},        // a folded line
        {"GET / HTTP/1.1\r\nHost: a\r\n\tfolded\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400},                  // a space before the colon
        {"GET / HTTP/1.1\r\n: a\r\n\r\n", 400},                       // no name
        {"GET / HTTP/1.1\r\nNoColon\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nX: a\x01z\r\n\r\n", 400},                 // a control character
        {"GET / HTTP/1.1\r\nX: a\x7fz\r\n\r\n", 400},
        {"GET  / HTTP/1.1\r\n\r\n", 400},                             // two spaces
        {"GET / HTTP/1.1 \r\n\r\n", 400},
        {"GET /a b HTTP/1.1\r\n\r\n", 400},
        {"GET\r\n\r\n", 400},
        {"G(T / HTTP/1.1\r\n\r\n", 400},                              // not a token
        {"GET http://localhost/ HTTP/1.1\r\n\r\n", 400},             // only the origin form
        {"GET * HTTP/1.1\r\n\r\n", 400},
        {"GET /#x HTTP/1.1\r\n\r\n", 400},
        {"GET /\xe5\xbc\x80 HTTP/1.1\r\n\r\n", 400},                  // raw bytes in the target
        {"GET / http/1.1\r\n\r\n", 400},
        {"GET / HTTP/1.x\r\n\r\n", 400},
        {"GET / HTTP/11\r\n\r\n", 400},
        {"GET / HTTP/2.0\r\n\r\n", 505},
        {"GET / HTTP/1.2\r\n\r\n", 505},
        {"GET /%zz HTTP/1.1\r\n\r\n", 400},                           // bad percent escapes
        {"GET /%4 HTTP/1.1\r\n\r\n", 400},
        {"GET /a%00b HTTP/1.1\r\n\r\n", 400},                         // a NUL in the path
        {"GET /?q=%g1 HTTP/1.1\r\n\r\n", 400},
        {"GET /?q%=1 HTTP/1.1\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: +5\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 5, 5\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length:\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 1\r\ncontent-length: 1\r\n\r\nx", 400},
        {"POST / HTTP/1.1\r\nHost: a\r\nHOST: b\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
    };
    for (const auto& c : cases) {
        // A fresh parser for each case, as a refused parser stays refused.
        HttpRequestParser parser;
        parser.feed(c.text);
        EXPECT_EQ(Progress::error, parser.parse()) << c.text;
        EXPECT_EQ(c.status, parser.error_status()) << c.text;
        // Nothing more is taken from the connection once it has been refused.
        parser.feed("GET / HTTP/1.1\r\n\r\n");
        EXPECT_EQ(Progress::error, parser.parse()) << c.text;
    }
}

TEST(HttpRequestParser, EmptyLinesBeforeARequestAreSkipped) {
    // Leading CRLFs before the first request and between the two are both skipped.
    const auto requests = requests_from({"\r\n\r\nGET /api/state HTTP/1.1\r\n\r\n\r\nGET /api/slots HTTP/1.1\r\n\r\n"});
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("/api/slots", requests[1].path);
}

TEST(HttpRequestParser, TheBytesAfterAnUpgradeStayForTheWebSocket) {
    HttpRequestParser parser;
    // The bytes after the head must not be read as the start of a next request.
    parser.feed("GET /ws HTTP/1.1\r\nUpgrade: websocket\r\n\r\n\x81\x85\x37");
    ASSERT_EQ(Progress::request, parser.parse());
    EXPECT_EQ("/ws", parser.take_request().path);
    // take_unparsed hands over the bytes left after the head, and the parser then holds nothing
    // more.
    EXPECT_EQ("\x81\x85\x37", parser.take_unparsed());
    EXPECT_EQ(Progress::need_more, parser.parse());
}

// The second argument decides whether '+' becomes a space; hex digits of either case decode, %2f
// included, and an escape cut short or holding a non-hex character gives nullopt.
TEST(PercentDecode, EscapesAndPlus) {
    EXPECT_EQ(std::optional<std::string>("a b+c"), percent_decode("a%20b+c", false));
    EXPECT_EQ(std::optional<std::string>("a b c"), percent_decode("a%20b+c", true));
    EXPECT_EQ(std::optional<std::string>("\xff/"), percent_decode("%fF%2f", false));
    for (const char* bad : {"%", "%2", "a%", "%2g", "%g2", "% 20"}) EXPECT_EQ(std::nullopt, percent_decode(bad, false)) << bad;
}

}  // namespace
