/*
 * Listens on a loopback port the system picks and answers requests on a Win32 thread, one client
 * at a time: it reads up to the blank line that ends the request head, takes the path between the
 * first two spaces and looks it up in the reply map. The status line and headers go out first,
 * then the body, in pieces paced by the reply's pauses and optional single stall. When the
 * constructor fails, port_ stays 0 and no thread starts. The destructor sets stopping_ and closes
 * the listener, so the blocking accept fails and the loop ends; it then waits at most five seconds
 * for the thread.
 */
#include "tests/audio/loopback_http_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, HttpReply> replies)
    : replies_(std::move(replies)), listener_(INVALID_SOCKET) {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    int length = sizeof address;
    // getsockname after bind reads back the port the system assigned.
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 4) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(s);
        return;
    }
    listener_ = s;
    port_ = ntohs(address.sin_port);
    // The thread starts only after listener_ and port_ are set, since serve reads the listener.
    thread_ = CreateThread(nullptr, 0, &LoopbackHttpServer::serve, this, 0, nullptr);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    InterlockedExchange(&stopping_, 1);
    if (listener_ != INVALID_SOCKET) closesocket(static_cast<SOCKET>(listener_));  // wakes accept()
    if (thread_) {
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
    }
    WSACleanup();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

DWORD WINAPI LoopbackHttpServer::serve(void* param) {
    auto* self = static_cast<LoopbackHttpServer*>(param);
    while (!self->stopping_) {
        SOCKET client = accept(static_cast<SOCKET>(self->listener_), nullptr, nullptr);
        // This is how the destructor's closing of the listener ends the loop.
        if (client == INVALID_SOCKET) break;
        std::string request;
        char buffer[2048];
        // Reads until the end of the headers, or until the client closes or fails; any request
        // body is ignored.
        while (request.find("\r\n\r\n") == std::string::npos) {
            int n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // "GET /path HTTP/1.1"
        size_t first = request.find(' '), second = request.find(' ', first + 1);
        // "GET /a.ogg HTTP/1.1" gives "/a.ogg"; a request without two spaces looks up the empty
        // path.
        std::string path = first == std::string::npos || second == std::string::npos ? "" : request.substr(first + 1, second - first - 1);
        auto found = self->replies_.find(path);
        std::string head = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (found != self->replies_.end()) {
            const HttpReply& reply = found->second;
            head = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n";
            if (reply.announce_length)
                head += "Content-Length: " + std::to_string(reply.announced_length ? reply.announced_length : reply.body.size()) + "\r\n";
            head += "Connection: close\r\n\r\n";
        }
        send(client, head.data(), static_cast<int>(head.size()), 0);
        if (found != self->replies_.end()) {
            const HttpReply& reply = found->second;
            const auto& body = reply.body;
            // When no stall is asked for, it counts as already done, which turns the stall logic
            // off.
            bool stalled = reply.stall_ms == 0;
            for (size_t sent = 0; sent < body.size() && !self->stopping_;) {
                size_t piece = std::min<size_t>(body.size() - sent, 16384);
                // Before the stall, a piece ends exactly at stall_after_bytes: with 20000, pieces
                // of 16384 and 3616 bytes, then the pause.
                if (!stalled) piece = std::min<size_t>(piece, reply.stall_after_bytes - sent);
                int n = send(client, reinterpret_cast<const char*>(body.data() + sent), static_cast<int>(piece), 0);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
                if (reply.piece_pause_ms) Sleep(static_cast<DWORD>(reply.piece_pause_ms));
                if (!stalled && sent >= reply.stall_after_bytes) {
                    Sleep(static_cast<DWORD>(reply.stall_ms));
                    stalled = true;
                }
            }
        }
        // Half-closing the send side tells the client the body has ended.
        shutdown(client, SD_SEND);
        closesocket(client);
    }
    return 0;
}
