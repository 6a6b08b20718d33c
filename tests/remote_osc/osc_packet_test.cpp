// OSC datagrams: the format's own example messages byte for byte, bundles flat and nested, every
// argument type, and the faults for which a whole datagram is dropped.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/remote/osc.h"

namespace {

using namespace std::string_view_literals;

// Copies the view's bytes, embedded zeros included, which is why the datagrams below are written
// as "sv" literals.
std::vector<uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The format's examples: "/oscillator/4/frequency" ",f" 440.0 and "/foo" ",iisff" 1000 -1 "hello" 1.234 5.678.
const std::string_view kFrequency =
    "/oscillator/4/frequency\0,f\0\0\x43\xdc\0\0"sv;
const std::string_view kFoo =
    "/foo\0\0\0\0,iisff\0\0\0\0\x03\xe8\xff\xff\xff\xffhello\0\0\0\x3f\x9d\xf3\xb6\x40\xb5\xb2\x2d"sv;

TEST(OscPacket, TheFormatsExamplesReadAsTheyAreMeant) {
    OscPacket p = decode_osc_packet(bytes(kFrequency));
    ASSERT_TRUE(p.ok) << p.reason;
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].address, "/oscillator/4/frequency");
    ASSERT_EQ(p.messages[0].arguments.size(), 1u);
    EXPECT_EQ(p.messages[0].arguments[0].tag, 'f');
    // The 'f' argument is held in a double; 440.0f widens exactly, so plain equality holds.
    EXPECT_EQ(p.messages[0].arguments[0].number, 440.0);

    p = decode_osc_packet(bytes(kFoo));
    ASSERT_TRUE(p.ok) << p.reason;
    ASSERT_EQ(p.messages.size(), 1u);
    const std::vector<OscArgument>& a = p.messages[0].arguments;
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0].integer, 1000);
    EXPECT_EQ(a[1].integer, -1);
    EXPECT_EQ(a[2].bytes, "hello");
    // 1.234f and 5.678f do not widen to the double literals 1.234 and 5.678. The values are
    // narrowed back to float before they are compared.
    EXPECT_FLOAT_EQ(static_cast<float>(a[3].number), 1.234f);
    EXPECT_FLOAT_EQ(static_cast<float>(a[4].number), 5.678f);
}

// Both examples must be written identically to the bytes the decoder reads, so encode and decode
// agree on padding and on the order of tags and arguments.
TEST(OscPacket, TheEncoderWritesTheFormatsExamplesByteForByte) {
    EXPECT_EQ(encode_osc_message({"/oscillator/4/frequency", {osc_float(440.0f)}}), bytes(kFrequency));
    EXPECT_EQ(encode_osc_message({"/foo", {osc_int(1000), osc_int(-1), osc_string("hello"), osc_float(1.234f),
                                           osc_float(5.678f)}}),
              bytes(kFoo));
    // An address whose length is a multiple of 4 still gets its terminating zero: four of them.
    EXPECT_EQ(encode_osc_message({"/abc", {}}), bytes("/abc\0\0\0\0,\0\0\0"sv));
}

TEST(OscPacket, EveryArgumentTypeIsRead) {
    const std::string_view datagram =
        "/all\0\0\0\0,sTFhdbNIS\0\0"
        "ab\0\0"
        "\x80\0\0\0\0\0\0\x05"
        "\x40\x09\x21\xfb\x54\x44\x2d\x18"
        "\0\0\0\x05" "12345\0\0\0"
        "sym\0"sv;
    OscPacket p = decode_osc_packet(bytes(datagram));
    ASSERT_TRUE(p.ok) << p.reason;
    const std::vector<OscArgument>& a = p.messages.at(0).arguments;
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a[0].bytes, "ab");
    EXPECT_EQ(a[1].tag, 'T');
    EXPECT_EQ(a[1].integer, 1);
    EXPECT_EQ(a[2].integer, 0);
    EXPECT_EQ(a[3].integer, INT64_MIN + 5);
    EXPECT_EQ(a[4].number, 3.141592653589793);
    EXPECT_EQ(a[5].bytes, "12345");
    EXPECT_EQ(a[6].tag, 'N');
    EXPECT_EQ(a[7].tag, 'I');
    EXPECT_EQ(a[8].bytes, "sym");
    // Writing the decoded message out again must give the same bytes, so every tag, including
    // those without data, survives a round trip.
    EXPECT_EQ(encode_osc_message(p.messages[0]), bytes(datagram)) << "and written back as it came";
}

std::vector<uint8_t> play(int slot) { return encode_osc_message({"/lanxi/play", {osc_int(slot)}}); }

TEST(OscPacket, ABundlesMessagesComeInOrderWhateverItsTimeTag) {
    const std::vector<std::vector<uint8_t>> elements{play(1), play(2)};
    // The time tag is arbitrary; decoding gives the elements in order and does not wait on or
    // reorder by it.
    const std::vector<uint8_t> bundle = encode_osc_bundle(0x0123456789abcdefULL, elements);
    // "#bundle", the time tag, then each element after its size.
    ASSERT_EQ(bundle.size(), 8u + 8u + 2 * (4u + elements[0].size()));
    // play(1) is 20 bytes: a 12-byte address, 4 bytes of tags and a 4-byte int. The size field at
    // offsets 16 to 19 therefore reads 0x14.
    EXPECT_EQ(std::vector<uint8_t>(bundle.begin() + 16, bundle.begin() + 20), bytes("\0\0\0\x14"sv));

    OscPacket p = decode_osc_packet(bundle);
    ASSERT_TRUE(p.ok) << p.reason;
    ASSERT_EQ(p.messages.size(), 2u);
    EXPECT_EQ(p.messages[0].arguments.at(0).integer, 1);
    EXPECT_EQ(p.messages[1].arguments.at(0).integer, 2);

    p = decode_osc_packet(encode_osc_bundle(kOscImmediately, {}));
    EXPECT_TRUE(p.ok) << "an empty bundle is well formed";
    EXPECT_TRUE(p.messages.empty());
}

// A bundle `levels` deep, a message at each level.
std::vector<uint8_t> nested(int levels) {
    // The innermost bundle holds play(levels), and each outer level puts play(level) before the
    // bundle inside it. Reading depth first thus gives slots 1 to levels in order.
    std::vector<uint8_t> inner = encode_osc_bundle(kOscImmediately, std::vector<std::vector<uint8_t>>{play(levels)});
    for (int level = levels - 1; level >= 1; --level)
        inner = encode_osc_bundle(kOscImmediately, std::vector<std::vector<uint8_t>>{play(level), inner});
    return inner;
}

TEST(OscPacket, NestedBundlesAreReadDownToTheDepthLimit) {
    OscPacket p = decode_osc_packet(nested(kMaxOscBundleDepth));
    ASSERT_TRUE(p.ok) << p.reason;
    ASSERT_EQ(p.messages.size(), static_cast<size_t>(kMaxOscBundleDepth));
    for (int i = 0; i < kMaxOscBundleDepth; ++i) EXPECT_EQ(p.messages[i].arguments.at(0).integer, i + 1);

    // One level past the limit drops the whole datagram, including the messages already read at
    // outer levels.
    p = decode_osc_packet(nested(kMaxOscBundleDepth + 1));
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(p.messages.empty()) << "not even the outer messages";
    EXPECT_EQ(p.reason, "bundles nested too deep");
}

TEST(OscPacket, MessagesUpToTheLimitAreRead) {
    // Exactly the limit decodes in full; one more message makes the whole datagram fail.
    std::vector<std::vector<uint8_t>> elements(kMaxOscMessagesPerPacket, play(5));
    EXPECT_EQ(decode_osc_packet(encode_osc_bundle(kOscImmediately, elements)).messages.size(), kMaxOscMessagesPerPacket);
    elements.push_back(play(5));
    EXPECT_FALSE(decode_osc_packet(encode_osc_bundle(kOscImmediately, elements)).ok);
}

// One datagram that must be refused, with a label naming its fault for the trace.
struct Malformed {
    const char* fault;
    std::string_view datagram;
};

TEST(OscPacket, AMalformedDatagramIsDroppedWhole) {
    // These cover faults in sizes, padding, tags, addresses and bundle framing. A fault found
    // after good messages, even inside a nested bundle, still drops the messages already read.
    const Malformed cases[] = {
        {"empty", ""sv},
        {"size not a multiple of 4", "/lanxi/play\0,i\0\0\0\0\0\x03\0"sv},
        {"truncated argument", "/lanxi/play\0,ii\0\0\0\0\x03"sv},
        {"truncated address", "/lan"sv},
        {"non-zero padding after the address", "/lanxi/pl\0x\0,i\0\0\0\0\0\x03"sv},
        {"non-zero padding after the type tags", "/lanxi/play\0,i\0x\0\0\0\x03"sv},
        {"non-zero padding after a string argument", "/a\0\0,s\0\0ab\0!"sv},
        {"no type tags", "/lanxi/play\0"sv},
        {"type tags without a comma", "/lanxi/play\0i\0\0\0\0\0\0\x03"sv},
        {"address without a slash", "lanxi/play\0\0,i\0\0\0\0\0\x03"sv},
        {"unknown type tag", "/a\0\0,x\0\0\0\0\0\x03"sv},
        {"bytes after the arguments", "/a\0\0,i\0\0\0\0\0\x03\0\0\0\x04"sv},
        {"blob larger than what follows", "/a\0\0,b\0\0\0\0\0\x09" "12345678"sv},
        {"blob size near 4 GiB", "/a\0\0,b\0\0\xff\xff\xff\xff"sv},
        {"neither message nor bundle", "xyz\0"sv},
        {"not quite a bundle", "#bundlf\0\0\0\0\0\0\0\0\x01"sv},
        {"bundle without its time tag", "#bundle\0\0\0\0\0"sv},
        {"element larger than the packet", "#bundle\0\0\0\0\0\0\0\0\x01\0\0\0\x40/a\0\0,\0\0\0"sv},
        {"element of size 0", "#bundle\0\0\0\0\0\0\0\0\x01\0\0\0\0"sv},
        {"element size not a multiple of 4", "#bundle\0\0\0\0\0\0\0\0\x01\0\0\0\x06/a\0\0,\0\0\0"sv},
        {"bytes after the last element", "#bundle\0\0\0\0\0\0\0\0\x01\0\0\0\x08/a\0\0,\0\0\0\0\0"sv},
        {"good message then a bad one", "#bundle\0\0\0\0\0\0\0\0\x01\0\0\0\x08/a\0\0,\0\0\0\0\0\0\x08/b\0\0.\0\0\0"sv},
        {"bad nested bundle after a good message",
         "#bundle\0\0\0\0\0\0\0\0\x01\0\0\0\x08/a\0\0,\0\0\0\0\0\0\x14#bundle\0\0\0\0\0\0\0\0\x01\0\0\0\x04"sv},
        {"string without its zero byte", "/a\0\0,s\0\0abcd"sv},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each refusal must carry a reason and no messages, so no caller acts on half a datagram.
        OscPacket p = decode_osc_packet(bytes(c.datagram));
        EXPECT_FALSE(p.ok);
        EXPECT_TRUE(p.messages.empty());
        EXPECT_FALSE(p.reason.empty());
    }
}

TEST(OscPacket, AReasonIsOneLineOfPrintableText) {
    // Each byte that is not printable becomes one '?', so a newline plus three more bytes gives
    // four. Text past 64 characters is cut and ends in "...".
    EXPECT_EQ(printable_excerpt("/a\n\xe4\xbd\xa0"sv), "/a????");
    EXPECT_EQ(printable_excerpt(std::string(70, 'x')), std::string(64, 'x') + "...");
    // The tag byte 0x01 is not printable, so the reason shows it as '?'.
    OscPacket p = decode_osc_packet(bytes("/a\0\0,\x01\0\0"sv));
    EXPECT_EQ(p.reason, "unsupported type tag '?'");
}

}  // namespace
