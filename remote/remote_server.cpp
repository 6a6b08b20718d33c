/*
 * A RemoteServer owns a background thread that runs one Loop, which holds the listening TCP
 * socket, an optional OSC UDP socket and a list of clients. In each turn the Loop polls every
 * socket with a short wait, accepts new connections, turns OSC datagrams into board commands,
 * reads and writes clients, then pushes changed state to WebSocket clients and drops the finished
 * ones. start opens the sockets on the caller's thread before the thread begins, so a taken port
 * is reported at once. stop sets a flag the loop checks each turn, then joins the thread.
 */
#include "remote/remote_server.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <list>

#include "board/command_path.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/remote/http_response.h"
#include "core/remote/osc_commands.h"
#include "core/settings/remote_settings.h"
#include "remote/own_addresses.h"
#include "remote/published_state.h"
#include "remote/remote_client.h"
#include "remote/winsock.h"

namespace {

// It bounds both how long a new state waits to be pushed and how long stop waits for the thread.
constexpr int kPollPeriodMs = 50;  // how late a state push or a stop may come
constexpr int kListenBacklog = SOMAXCONN;
constexpr size_t kReceiveChunk = 16 * 1024;
constexpr size_t kLargestDatagram = 64 * 1024;

uint64_t now_ms() { return GetTickCount64(); }

bool make_non_blocking(SOCKET s) {
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
}

// A socket bound to the port on 127.0.0.1, or on every IPv4 address for the LAN.
UniqueSocket bound_socket(int type, int port, bool lan) {
    // IPv4 only, for both the HTTP listener and OSC.
    UniqueSocket s(socket(AF_INET, type, type == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP));
    if (!s) return {};
    // No other program may take the port from under the server while it listens.
    BOOL exclusive = TRUE;
    // The result is not checked; bind still decides whether the port can be had.
    setsockopt(s.get(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(lan ? INADDR_ANY : INADDR_LOOPBACK);
    if (bind(s.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
    if (type == SOCK_STREAM && listen(s.get(), kListenBacklog) != 0) return {};
    // Non-blocking, so accept, recv and send never stall the single thread that serves every
    // client.
    if (!make_non_blocking(s.get())) return {};
    return s;
}

std::string peer_text(const sockaddr_storage& from) {
    char text[INET6_ADDRSTRLEN] = "";
    if (from.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&from)->sin_addr, text, sizeof text);
    else if (from.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&from)->sin6_addr, text, sizeof text);
    return text;
}

std::string phone_page_html() {
    const auto page = carried_file(IDR_PHONE_PAGE);
    return std::string(reinterpret_cast<const char*>(page.data()), page.size());
}

}  // namespace

// The server's sockets and clients; the thread alone touches them once it runs.
class RemoteServer::Loop {
public:
    explicit Loop(const RemoteSettings& settings) : settings_(settings) {
        context_.policy.port = static_cast<uint16_t>(settings.port);
        context_.policy.lan_access = settings.lan;
        context_.policy.token = settings.token;
        // Read once, so addresses that change later are not known until the server starts again.
        if (settings.lan) context_.policy.own_addresses = own_addresses();
        context_.phone_page = phone_page_html();
    }

    bool open(std::string& error) {
        if (!winsock_.ok()) {
            error = "远程控制无法启动：系统网络组件不可用";
            return false;
        }
        listener_ = bound_socket(SOCK_STREAM, settings_.port, settings_.lan);
        if (!listener_) {
            error = "远程控制无法启动：端口 " + std::to_string(settings_.port) + " 已被占用";
            return false;
        }
        // An OSC port of 0 means no OSC socket at all.
        if (settings_.osc_port != 0) {
            osc_ = bound_socket(SOCK_DGRAM, settings_.osc_port, settings_.lan);
            if (!osc_) {
                error = "远程控制无法启动：OSC 端口 " + std::to_string(settings_.osc_port) + " 已被占用";
                return false;
            }
        }
        return true;
    }

    void run(const std::atomic<bool>& stopping) {
        while (!stopping.load(std::memory_order_acquire)) {
            poll_once();
            const uint64_t now = now_ms();
            // Every client checks the published version each turn; push_state_if_changed skips
            // those that are not WebSockets.
            for (RemoteClient& client : clients_) client.push_state_if_changed();
            clients_.remove_if([now](const Client& c) { return c.finished(now); });
        }
    }

private:
    struct Client : RemoteClient {
        Client(UniqueSocket s, const ServeContext& context) : RemoteClient(context, now_ms()), socket(std::move(s)) {}
        bool finished(uint64_t now) const {
            // output() is not const, hence the cast; a closing client stays until what it was sent
            // has gone out.
            return gone || overflowing() || expired(now) || (closing() && const_cast<Client*>(this)->output().empty());
        }
        UniqueSocket socket;
        bool gone = false;  // the peer closed or the socket failed
    };

    void poll_once() {
        std::vector<WSAPOLLFD> fds;
        fds.push_back({listener_.get(), POLLRDNORM, 0});
        if (osc_) fds.push_back({osc_.get(), POLLRDNORM, 0});
        for (Client& c : clients_)
            fds.push_back({c.socket.get(), static_cast<SHORT>(POLLRDNORM | (c.output().empty() ? 0 : POLLWRNORM)), 0});
        // On a timeout or an error the turn reads nothing, but run still pushes state and removes
        // finished clients.
        if (WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), kPollPeriodMs) <= 0) return;
        size_t at = 0;
        // The entries run listener, then OSC, then the clients in list order, and `at` walks them
        // in that same order.
        if (fds[at++].revents & POLLRDNORM) accept_clients();
        if (osc_ && (fds[at++].revents & POLLRDNORM)) receive_datagrams();
        for (Client& c : clients_) {
            // Clients accepted in this turn sit at the end of the list with no entry in fds.
            if (at >= fds.size()) break;  // accepted in this turn: polled in the next
            const SHORT events = fds[at++].revents;
            // Hang-ups and errors go through recv too, which returns 0 or fails and so marks the
            // client gone.
            if (events & (POLLRDNORM | POLLHUP | POLLERR)) read_from(c);
            // A write is tried whenever output waits, even without write readiness; WSAEWOULDBLOCK
            // then just leaves it for later.
            if (!c.output().empty()) write_to(c);
        }
    }

    void accept_clients() {
        for (;;) {
            UniqueSocket s(accept(listener_.get(), nullptr, nullptr));
            if (!s) return;
            // A socket that cannot be made non-blocking is dropped here, and UniqueSocket closes
            // it.
            if (!make_non_blocking(s.get())) continue;
            if (clients_.size() >= kMaxRemoteConnections) {
                // Told why at once, and let go: the clients there are go on as before.
                const std::string busy = http_response_text(json_error_response(503, HttpConnection::close));
                // A single send whose result is not checked; the connection is then shut down for
                // sending and dropped.
                send(s.get(), busy.data(), static_cast<int>(busy.size()), 0);
                shutdown(s.get(), SD_SEND);
                continue;
            }
            // list::emplace_back moves no other client, so references to earlier clients stay
            // valid.
            clients_.emplace_back(std::move(s), context_);
        }
    }

    void read_from(Client& c) {
        char buffer[kReceiveChunk];
        // One recv for each readiness; what is left stays in the socket for the next poll.
        const int got = recv(c.socket.get(), buffer, static_cast<int>(sizeof buffer), 0);
        if (got > 0) c.received(std::string_view(buffer, static_cast<size_t>(got)), now_ms());
        else if (got == 0 || WSAGetLastError() != WSAEWOULDBLOCK) c.gone = true;
    }

    void write_to(Client& c) {
        std::string& out = c.output();
        const int sent = send(c.socket.get(), out.data(), static_cast<int>(std::min<size_t>(out.size(), INT_MAX)), 0);
        // A partial send removes only the bytes that went, so the rest goes first next time.
        if (sent > 0) out.erase(0, static_cast<size_t>(sent));
        else if (sent < 0 && WSAGetLastError() != WSAEWOULDBLOCK) c.gone = true;
    }

    void receive_datagrams() {
        std::vector<uint8_t> datagram(kLargestDatagram);
        for (;;) {
            sockaddr_storage from{};
            int from_size = sizeof from;
            const int got = recvfrom(osc_.get(), reinterpret_cast<char*>(datagram.data()), static_cast<int>(datagram.size()), 0,
                                     reinterpret_cast<sockaddr*>(&from), &from_size);
            if (got < 0) return;  // nothing more now (or a datagram too large, dropped)
            // Each datagram's sender is checked against the settings before any of its commands
            // are posted.
            if (!osc_sender_allowed(settings_, peer_text(from))) continue;
            for (const Command& command : osc_requests(std::span(datagram.data(), static_cast<size_t>(got))).commands) post_command(command);
        }
    }

    const RemoteSettings settings_;
    WinsockSession winsock_;
    UniqueSocket listener_, osc_;
    ServeContext context_;
    std::list<Client> clients_;  // stable addresses: each client keeps a reference to the context
};

RemoteServer::RemoteServer() = default;
// The thread is joined before the Loop and its sockets are destroyed.
RemoteServer::~RemoteServer() { stop(); }

bool RemoteServer::start(const RemoteSettings& settings, std::string& error) {
    // Any running thread ends first, so there is only ever one loop.
    stop();
    auto loop = std::make_unique<Loop>(settings);
    // On a failure loop_ stays empty and no thread starts, so running stays false.
    if (!loop->open(error)) return false;
    loop_ = std::move(loop);
    stopping_.store(false, std::memory_order_release);
    // The thread reads loop_ through this; stop joins it before loop_ is ever reset or replaced.
    thread_ = std::thread([this] { loop_->run(stopping_); });
    return true;
}

void RemoteServer::stop() {
    if (thread_.joinable()) {
        stopping_.store(true, std::memory_order_release);
        thread_.join();
    }
    loop_.reset();
}
