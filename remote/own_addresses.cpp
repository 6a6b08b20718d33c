/*
 * Lists this machine's IP addresses as text, IPv4 first and then IPv6, from adapters that are up
 * and not loopback; lan_address picks the first IPv4 one.
 */
#include "remote/own_addresses.h"

#include <winsock2.h>
#include <iphlpapi.h>
#include <ws2tcpip.h>

#include <vector>

namespace {

constexpr ULONG kFirstBufferSize = 16 * 1024;
constexpr int kAttempts = 3;  // the list may grow between asking its size and reading it

std::string address_text(const SOCKADDR* address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    // An address of another family gives empty text, which the caller skips.
    return text;
}

}  // namespace

std::vector<std::string> own_addresses() {
    std::vector<std::string> v4, v6;
    ULONG size = kFirstBufferSize;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // On ERROR_BUFFER_OVERFLOW the call writes the size it needs into size, so each retry resizes
    // to it; after three overflows, or any other error, the list is empty.
    for (int attempt = 0; attempt < kAttempts && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                      nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR) return {};
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter; adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
        for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
            const SOCKADDR* address = unicast->Address.lpSockaddr;
            std::string text = address_text(address);
            // Loopback addresses on other adapters are dropped as well.
            if (text.empty() || text.starts_with("127.") || text == "::1") continue;
            (address->sa_family == AF_INET ? v4 : v6).push_back(std::move(text));
        }
    }
    v4.insert(v4.end(), v6.begin(), v6.end());
    return v4;
}

std::string lan_address() {
    for (const std::string& address : own_addresses())
        if (address.find(':') == std::string::npos) return address;
    return {};
}
