#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for URL stream tests: serves fixed bodies by path (404 for
// anything else), one connection at a time, on a thread of its own until it is destroyed. A body can
// come slowly, without its length, or under a length it does not have.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the server answers for one path: a body, and how it is sent.
struct HttpReply {
    HttpReply(std::vector<uint8_t> bytes = {}) : body(std::move(bytes)) {}
    std::vector<uint8_t> body;
    bool announce_length = true;   // a Content-Length header
    uint64_t announced_length = 0;  // announced instead of the body's size when not 0
    int piece_pause_ms = 0;         // a pause after every piece of the body, as a slow server makes
    uint64_t stall_after_bytes = 0; // with stall_ms: one pause once this much of the body is sent
    int stall_ms = 0;
};

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::map<std::string, HttpReply> replies);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }  // 0 when the server could not start
    std::string url(const std::string& path) const;

private:
    static DWORD WINAPI serve(void* self);
    std::map<std::string, HttpReply> replies_;
    uintptr_t listener_;
    int port_ = 0;
    HANDLE thread_ = nullptr;
    volatile LONG stopping_ = 0;
};
