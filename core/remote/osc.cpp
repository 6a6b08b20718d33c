/*
 * Decodes an OSC datagram into messages, and encodes messages and bundles back into datagrams.
 * Decoding recurses. read_element looks at the first byte and hands a message to read_message or a
 * bundle to read_bundle. read_bundle cuts out its size-prefixed elements and calls read_element on
 * each. Each level reads its own span with its own ElementReader, and every level writes into one
 * shared message list and one reason string. Encoding appends big-endian words and zero-padded
 * strings, so each piece stays a multiple of 4 bytes long.
 */
#include "core/remote/osc.h"

#include <algorithm>
#include <bit>

#include "core/bytes/byte_order.h"

namespace {

constexpr size_t kAlignment = 4;
constexpr std::string_view kBundleMark{"#bundle\0", 8};

// Rounds up to a multiple of 4: 5 gives 8, 8 stays 8, and 0 stays 0.
size_t padded(size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }

// Reads one element (a message or a bundle) from front to back; the first fault stops it and is kept.
class ElementReader {
public:
    ElementReader(std::span<const uint8_t> bytes, std::string& reason) : bytes_(bytes), reason_(reason) {}

    bool at_end() const { return at_ == bytes_.size(); }
    size_t left() const { return bytes_.size() - at_; }
    uint8_t peek() const { return bytes_[at_]; }

    // Only the first reason is kept, and the reason string is shared with the outer readers, so
    // the innermost cause is what the packet reports.
    bool fail(std::string why) {
        if (reason_.empty()) reason_ = std::move(why);
        return false;
    }

    bool u32(uint32_t& value) {
        if (left() < 4) return fail("truncated: a 4-byte field runs past the end");
        value = read_be32(bytes_.data() + at_);
        at_ += 4;
        return true;
    }

    bool u64(uint64_t& value) {
        uint32_t high = 0, low = 0;
        if (!u32(high) || !u32(low)) return false;
        value = uint64_t{high} << 32 | low;
        return true;
    }

    // A string: its bytes, a zero byte, and zero bytes up to the next multiple of 4.
    bool string(std::string& text) {
        // The zero is searched for from the cursor, but padding is counted from the span's start;
        // this works because every element span begins 4-aligned. "/abc" has its zero at offset 4,
        // so offsets 5 to 7 must be zero and the cursor moves to 8.
        size_t end = at_;
        while (end < bytes_.size() && bytes_[end] != 0) ++end;
        if (end == bytes_.size()) return fail("truncated: a string has no terminating zero byte");
        text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), end - at_);
        return skip_padding(end + 1, "string");
    }

    // A blob: its size, its bytes, zero bytes up to the next multiple of 4.
    bool blob(std::string& data) {
        uint32_t size = 0;
        if (!u32(size)) return false;
        // The size is checked against what is left before any byte is taken, so at_ + size stays
        // within the span and cannot overflow.
        if (size > left()) return fail("truncated: a blob is larger than what follows it");
        data.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        return skip_padding(at_ + size, "blob");
    }

    std::span<const uint8_t> take(size_t size) {
        std::span<const uint8_t> part = bytes_.subspan(at_, size);
        at_ += size;
        return part;
    }

private:
    bool skip_padding(size_t from, const char* what) {
        const size_t to = padded(from);
        if (to > bytes_.size()) return fail(std::string("truncated: the padding of a ") + what + " runs past the end");
        for (size_t i = from; i < to; ++i)
            if (bytes_[i] != 0) return fail(std::string("bad padding after a ") + what);
        at_ = to;
        return true;
    }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    std::string& reason_;
};

bool read_argument(ElementReader& in, char tag, OscArgument& argument) {
    argument.tag = tag;
    uint32_t word = 0;
    uint64_t wide = 0;
    switch (tag) {
    case 'i':
        if (!in.u32(word)) return false;
        argument.integer = static_cast<int32_t>(word);
        return true;
    case 'f':
        if (!in.u32(word)) return false;
        argument.number = std::bit_cast<float>(word);
        return true;
    case 'h':
        if (!in.u64(wide)) return false;
        argument.integer = static_cast<int64_t>(wide);
        return true;
    case 'd':
        if (!in.u64(wide)) return false;
        argument.number = std::bit_cast<double>(wide);
        return true;
    case 's':
    case 'S': return in.string(argument.bytes);
    case 'b': return in.blob(argument.bytes);
    // 'T' sets integer to 1, as osc_bool does. 'F', 'N' and 'I' keep the default 0 and read no
    // bytes.
    case 'T': argument.integer = 1; return true;
    case 'F':
    case 'N':
    case 'I': return true;
    default: return in.fail("unsupported type tag '" + printable_excerpt(std::string_view(&tag, 1)) + "'");
    }
}

bool read_message(std::span<const uint8_t> element, std::vector<OscMessage>& messages, std::string& reason) {
    ElementReader in(element, reason);
    OscMessage message;
    std::string tags;
    if (!in.string(message.address)) return false;
    if (message.address.empty() || message.address[0] != '/') return in.fail("an address does not start with '/'");
    // A message without a type tag string is refused; it is not read as a message with no
    // arguments.
    if (in.at_end()) return in.fail("a message has no type tags");
    if (!in.string(tags)) return false;
    if (tags.empty() || tags[0] != ',') return in.fail("type tags do not start with ','");
    for (size_t i = 1; i < tags.size(); ++i) {
        OscArgument argument;
        if (!read_argument(in, tags[i], argument)) return false;
        message.arguments.push_back(std::move(argument));
    }
    // Every byte of the element must be used, so a tag string that names fewer arguments than were
    // sent fails here.
    if (!in.at_end()) return in.fail("bytes left over after a message's arguments");
    // Counted across the whole datagram, because every bundle level pushes into the same list: a
    // 65th message fails the entire datagram.
    if (messages.size() == kMaxOscMessagesPerPacket) return in.fail("more messages than one datagram may carry");
    messages.push_back(std::move(message));
    return true;
}

// `depth`: how many bundles hold the element.
bool read_element(std::span<const uint8_t> element, int depth, std::vector<OscMessage>& messages, std::string& reason);

// `depth`: the bundle's own level, 1 for a bundle that is the whole datagram.
bool read_bundle(std::span<const uint8_t> element, int depth, std::vector<OscMessage>& messages, std::string& reason) {
    ElementReader in(element, reason);
    // depth counts this bundle itself. The datagram's own bundle is 1, so a ninth nested level is
    // refused before any of it is read.
    if (depth > kMaxOscBundleDepth) return in.fail("bundles nested too deep");
    // The mark is eight bytes, "#bundle" and its zero byte, and it is compared before the cursor
    // moves.
    if (in.left() < kBundleMark.size() || !std::equal(kBundleMark.begin(), kBundleMark.end(), element.begin()))
        return in.fail("an element starting with '#' is not a bundle");
    in.take(kBundleMark.size());
    uint64_t time_tag = 0;
    if (!in.u64(time_tag)) return false;
    while (!in.at_end()) {
        uint32_t size = 0;
        if (!in.u32(size)) return false;
        // Zero and unaligned sizes are refused so that every nested span starts and ends
        // 4-aligned, which the padding checks rely on.
        if (size == 0 || size % kAlignment != 0) return in.fail("a bundle element's size is not a positive multiple of 4");
        if (size > in.left()) return in.fail("a bundle element's size is larger than what follows it");
        if (!read_element(in.take(size), depth, messages, reason)) return false;
    }
    return true;
}

bool read_element(std::span<const uint8_t> element, int depth, std::vector<OscMessage>& messages, std::string& reason) {
    if (element.empty() || element.size() % kAlignment != 0) {
        reason = "a size that is not a positive multiple of 4";
        return false;
    }
    if (element[0] == '/') return read_message(element, messages, reason);
    // A bundle's level is depth + 1. read_bundle passes its own level back in for its elements, so
    // each nested bundle is one deeper.
    if (element[0] == '#') return read_bundle(element, depth + 1, messages, reason);
    reason = "neither a message nor a bundle";
    return false;
}

void append_string(std::vector<uint8_t>& out, std::string_view text) {
    // Text from the first zero byte on is dropped, since a zero inside a string would end it early
    // for a reader.
    text = text.substr(0, text.find('\0'));
    out.insert(out.end(), text.begin(), text.end());
    // This always adds at least one zero byte: "/ab" (3 bytes) gets one and "/abc" (4 bytes) gets
    // four.
    out.resize(padded(out.size() + 1), 0);
}

void append_be64(std::vector<uint8_t>& out, uint64_t value) {
    append_be32(out, static_cast<uint32_t>(value >> 32));
    append_be32(out, static_cast<uint32_t>(value));
}

void append_argument(std::vector<uint8_t>& out, const OscArgument& a) {
    switch (a.tag) {
    // 'i' keeps only the low 32 bits of integer, and 'f' narrows number to float.
    case 'i': append_be32(out, static_cast<uint32_t>(static_cast<int32_t>(a.integer))); break;
    case 'f': append_be32(out, std::bit_cast<uint32_t>(static_cast<float>(a.number))); break;
    case 'h': append_be64(out, static_cast<uint64_t>(a.integer)); break;
    case 'd': append_be64(out, std::bit_cast<uint64_t>(a.number)); break;
    case 's':
    case 'S': append_string(out, a.bytes); break;
    case 'b':
        append_be32(out, static_cast<uint32_t>(a.bytes.size()));
        out.insert(out.end(), a.bytes.begin(), a.bytes.end());
        // A blob has no terminating zero, so only enough zeros to reach the next multiple of 4 are
        // added: a 5-byte blob gets 3.
        out.resize(padded(out.size()), 0);
        break;
    default: break;  // the tags without data
    }
}

}  // namespace

OscArgument osc_int(int32_t value) { return OscArgument{'i', value, 0, {}}; }
OscArgument osc_float(float value) { return OscArgument{'f', 0, value, {}}; }
OscArgument osc_string(std::string_view text) { return OscArgument{'s', 0, 0, std::string(text)}; }
OscArgument osc_bool(bool value) { return OscArgument{value ? 'T' : 'F', value ? 1 : 0, 0, {}}; }

OscPacket decode_osc_packet(std::span<const uint8_t> datagram) {
    OscPacket packet;
    packet.ok = read_element(datagram, 0, packet.messages, packet.reason);
    // A failure can come after some messages were already pushed; clearing the list means a bad
    // datagram never gives any message.
    if (!packet.ok) packet.messages.clear();
    return packet;
}

std::vector<uint8_t> encode_osc_message(const OscMessage& message) {
    std::vector<uint8_t> out;
    append_string(out, message.address);
    std::string tags = ",";
    for (const OscArgument& a : message.arguments) tags += a.tag;
    append_string(out, tags);
    for (const OscArgument& a : message.arguments) append_argument(out, a);
    return out;
}

std::vector<uint8_t> encode_osc_bundle(uint64_t time_tag, std::span<const std::vector<uint8_t>> elements) {
    std::vector<uint8_t> out(kBundleMark.begin(), kBundleMark.end());
    append_be64(out, time_tag);
    for (const std::vector<uint8_t>& element : elements) {
        append_be32(out, static_cast<uint32_t>(element.size()));
        out.insert(out.end(), element.begin(), element.end());
    }
    return out;
}

std::string printable_excerpt(std::string_view text, size_t limit) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < limit; ++i)
        out += text[i] >= 0x20 && text[i] < 0x7f ? text[i] : '?';
    if (text.size() > limit) out += "...";
    return out;
}
