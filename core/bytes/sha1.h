#pragma once
// SHA-1 (RFC 3174) of a byte string. Only for the WebSocket handshake, where the protocol fixes the
// hash; it is no longer a safe choice for anything that must resist a forger.
#include <array>
#include <cstdint>
#include <string_view>

using Sha1Digest = std::array<uint8_t, 20>;

Sha1Digest sha1(std::string_view bytes);
