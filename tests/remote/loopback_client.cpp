#include "tests/remote/loopback_client.h"

#include <cstdlib>

namespace {

// Winsock is started once, on first use, and stays up until exit; every entry point touches it
// before making a socket.
const WinsockSession& winsock() {
    static WinsockSession session;
    return session;
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

// Binding port 0 lets the system pick a free port, which getsockname then reads. The socket closes
// on return, so the port is free but not held. The result is 0 when the bind fails.
int free_loopback_port(int type) {
    (void)winsock();
    UniqueSocket s(socket(AF_INET, type, 0));
    sockaddr_in address = loopback(0);
    if (bind(s.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 0;
    int size = sizeof address;
    getsockname(s.get(), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

LoopbackClient::LoopbackClient(int port, int timeout_ms) {
    (void)winsock();
    UniqueSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    const DWORD timeout = static_cast<DWORD>(timeout_ms);
    // On Windows SO_RCVTIMEO takes a DWORD of milliseconds. A recv that waits longer fails, and
    // the reading methods turn that failure into an empty string or nullopt.
    setsockopt(s.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    sockaddr_in address = loopback(port);
    // The socket is kept only when connect succeeds; otherwise it closes here and connected()
    // reports false.
    if (connect(s.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) socket_ = std::move(s);
}

bool LoopbackClient::send_text(std::string_view bytes) {
    // send may take fewer bytes than it was given, so the remainder is sent again until nothing is
    // left or a send fails.
    while (!bytes.empty()) {
        const int sent = send(socket_.get(), bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

std::string LoopbackClient::receive_some() {
    // Bytes that receive_response read past its answer are handed out before the socket is read
    // again.
    if (!pending_.empty()) return std::exchange(pending_, {});
    char buffer[64 * 1024];
    const int got = recv(socket_.get(), buffer, static_cast<int>(sizeof buffer), 0);
    return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

std::optional<std::string> LoopbackClient::receive_response() {
    std::string text = std::exchange(pending_, {});
    for (;;) {
        const size_t head_end = text.find("\r\n\r\n");
        if (head_end != std::string::npos) {
            size_t length = 0;
            const size_t at = text.find("Content-Length: ");
            // "Content-Length: " is 16 characters and is looked for only inside the head, with
            // this exact spelling; without it the body is 0. With a head ending at 40 and a length
            // of 11, the answer is 40 + 4 + 11 = 55 bytes, and anything after it stays in
            // pending_.
            if (at != std::string::npos && at < head_end) length = std::strtoul(text.c_str() + at + 16, nullptr, 10);
            const size_t whole = head_end + 4 + length;
            if (text.size() >= whole) {
                pending_ = text.substr(whole);
                return text.substr(0, whole);
            }
        }
        std::string more = receive_some();
        if (more.empty()) return std::nullopt;
        text += more;
    }
}

bool LoopbackClient::peer_closed() {
    char octet;
    // A recv returning 0 is an orderly close; a timeout gives an error and therefore false.
    return recv(socket_.get(), &octet, 1, 0) == 0;
}

int answer_status(std::string_view answer) {
    // "HTTP/1.1 " is 9 characters, so the three status digits sit at positions 9 to 11; "HTTP/1.1
    // 404 Not Found" gives 404.
    if (!answer.starts_with("HTTP/1.1 ") || answer.size() < 12) return 0;
    return std::atoi(std::string(answer.substr(9, 3)).c_str());
}

HttpAnswer http_request(int port, std::string_view method_and_target, std::string_view extra_headers) {
    LoopbackClient client(port);
    std::string request = std::string(method_and_target) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
    // Each extra header ends in CRLF, and one more CRLF ends the head; no body is sent.
    request += std::string(extra_headers) + "\r\n";
    if (!client.send_text(request)) return {};
    std::optional<std::string> answer = client.receive_response();
    if (!answer) return {};
    const size_t head_end = answer->find("\r\n\r\n");
    return HttpAnswer{answer_status(*answer), answer->substr(0, head_end), answer->substr(head_end + 4)};
}

// The first byte sets FIN together with the opcode. A length under 126 fits in the second byte
// beside the mask bit. A longer one takes 126 plus two big-endian bytes, so a 200-byte payload
// gives 0xFE 0x00 0xC8.
std::string client_frame(uint8_t opcode, std::string_view payload) {
    std::string frame;
    frame += static_cast<char>(0x80 | opcode);
    const size_t n = payload.size();
    if (n < 126) {
        frame += static_cast<char>(0x80 | n);
    } else {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>((n >> 8) & 0xFF);
        frame += static_cast<char>(n & 0xFF);
    }
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    frame.append(mask, 4);
    // Each payload byte is XORed with the mask byte at its index modulo 4.
    for (size_t i = 0; i < n; ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    return frame;
}

std::optional<ServerFrame> read_server_frame(std::string_view bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const auto octet = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    // Server frames carry no mask, so the payload follows the length at once. A length field of
    // 127 means an 8-byte length.
    size_t length = octet(1) & 0x7F, at = 2;
    if (length == 126) {
        if (bytes.size() < 4) return std::nullopt;
        length = size_t{octet(2)} << 8 | octet(3);
        at = 4;
    } else if (length == 127) {
        if (bytes.size() < 10) return std::nullopt;
        length = 0;
        for (size_t i = 2; i < 10; ++i) length = length << 8 | octet(i);
        at = 10;
    }
    if (bytes.size() < at + length) return std::nullopt;
    // size counts the header and the payload together, so the caller can erase exactly one frame.
    return ServerFrame{static_cast<uint8_t>(octet(0) & 0x0F), std::string(bytes.substr(at, length)), at + length};
}
