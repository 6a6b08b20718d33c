#pragma once
// A client of the remote control's server, on loopback, for tests: plain blocking sockets with a
// receive timeout, so a server that does not answer fails the test instead of hanging it.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "remote/winsock.h"

// A free port of the kind (SOCK_STREAM or SOCK_DGRAM) on 127.0.0.1, as the system gives one.
int free_loopback_port(int type);

class LoopbackClient {
public:
    // Connects to 127.0.0.1:port; connected() says whether it did.
    explicit LoopbackClient(int port, int timeout_ms = 5000);
    bool connected() const { return static_cast<bool>(socket_); }
    bool send_text(std::string_view bytes);
    // Whatever arrives within the timeout (empty when the peer closed or nothing came).
    std::string receive_some();
    // One whole HTTP answer (head and Content-Length body); nullopt on a timeout or close before.
    std::optional<std::string> receive_response();
    // Whether the peer has closed (a receive gives 0 within the timeout).
    bool peer_closed();

private:
    UniqueSocket socket_;
    std::string pending_;
};

struct HttpAnswer {
    int status = 0;
    std::string head;
    std::string body;
};
// Sends a request ("GET /api/state", extra header lines each ending in CRLF) with Host
// 127.0.0.1:port and reads its answer; status 0 when none came.
HttpAnswer http_request(int port, std::string_view method_and_target, std::string_view extra_headers = {});
// The status of an HTTP answer's text; 0 when it is none.
int answer_status(std::string_view answer);

// A WebSocket client frame: masked, FIN set.
std::string client_frame(uint8_t opcode, std::string_view payload);
// The first whole server frame at the start of `bytes`: its opcode and payload; nullopt when the
// bytes do not hold one yet.
struct ServerFrame {
    uint8_t opcode = 0;
    std::string payload;
    size_t size = 0;  // bytes it took
};
std::optional<ServerFrame> read_server_frame(std::string_view bytes);
