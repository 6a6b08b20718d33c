#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for URL stream tests: serves fixed bodies by path (404 for
// anything else), one connection at a time, on a thread of its own until it is destroyed.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::map<std::string, std::vector<uint8_t>> bodies);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }  // 0 when the server could not start
    std::string url(const std::string& path) const;

private:
    static DWORD WINAPI serve(void* self);
    std::map<std::string, std::vector<uint8_t>> bodies_;
    uintptr_t listener_;
    int port_ = 0;
    HANDLE thread_ = nullptr;
    volatile LONG stopping_ = 0;
};
