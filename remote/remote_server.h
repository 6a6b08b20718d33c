#pragma once
// The remote control's server: HTTP and WebSocket on one TCP port, OSC on a UDP port, served from a
// thread of its own, never the window's. Whatever a client asks the board to do is posted through
// the command path; what it asks about the board is read from what the window's thread published
// (remote/published_state.h). It serves no file from disk and never writes the store.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/remote_settings.h"


// Limits that keep one client from holding up or starving the others.
inline constexpr int kMaxRemoteConnections = 64;
inline constexpr unsigned kRequestHeadTimeoutMs = 10'000;  // to send a request's head once begun
inline constexpr unsigned kKeepAliveIdleMs = 30'000;       // an open connection with nothing asked
inline constexpr unsigned kStatePushPeriodMs = 250;        // while something sounds

class RemoteServer {
public:
    RemoteServer();
    ~RemoteServer();
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;

    // Listens on `settings.port` (HTTP and WebSocket) and `osc_port` (OSC, unless 0): on 127.0.0.1,
    // or with `lan` on every IPv4 address, the token then required of every request. False, with `error` saying what failed (in the words a notice
    // shows), when a port cannot be had: then nothing runs. A running server is stopped first.
    bool start(const RemoteSettings& settings, std::string& error);
    // Closes every connection and ends the thread; at destruction too.
    void stop();
    bool running() const { return thread_.joinable(); }

    class Loop;

private:
    std::unique_ptr<Loop> loop_;  // made by start, run by the thread
    std::thread thread_;
    std::atomic<bool> stopping_{false};
};
