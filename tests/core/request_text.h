#pragma once
// The tests' requests, read from their text by the real parser.
#include <gtest/gtest.h>

#include <string_view>

#include "core/remote/http_request.h"

inline HttpRequest request_from(std::string_view text) {
    HttpRequestParser parser;
    parser.feed(text);
    const HttpRequestParser::Progress progress = parser.parse();
    EXPECT_EQ(HttpRequestParser::Progress::request, progress) << text << " (status " << parser.error_status() << ")";
    return parser.take_request();
}
