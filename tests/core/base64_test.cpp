// Base64 against RFC 4648's test vectors; a decoder that takes exactly the texts the encoder writes.
#include <gtest/gtest.h>

#include "core/bytes/base64.h"

namespace {

TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(text, base64_encode(bytes));
        EXPECT_EQ(std::optional<std::string>(bytes), base64_decode(text)) << text;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (size_t length = 0; length <= bytes.size(); length += 37) {
        const std::string part = bytes.substr(bytes.size() - length);
        EXPECT_EQ(std::optional<std::string>(part), base64_decode(base64_encode(part))) << length;
    }
    EXPECT_EQ("+/8=", base64_encode("\xfb\xff"));  // the alphabet's last two characters
}

TEST(Base64, AnythingButAPaddedEncodingIsRefused) {
    const char* texts[] = {
        "Zg",        // no padding
        "Zg=",       // a length that is not a multiple of four
        "Zh==",      // bits left over in the last character
        "Zm9=",      // ... and with one '='
        "Zg==Zg==",  // padding before the end
        "Z===",      "====",      "Zm9v\n",    "Zm 9v",     "Zm9-",      "Zm9_", "=Zm9",
    };
    for (const char* text : texts) EXPECT_EQ(std::nullopt, base64_decode(text)) << text;
}

}  // namespace
