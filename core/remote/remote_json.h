#pragma once
// The remote control's JSON: the commands a WebSocket client sends, and the texts the server answers
// with. Every writer gives valid UTF-8 JSON whatever its strings hold (a byte that is not UTF-8
// becomes U+FFFD); nothing here throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/command.h"

// A command or why there is none: exactly one of the two is set.
struct RemoteCommand {
    std::optional<Command> command;
    std::string error;  // one short English sentence for the client
};

// {"cmd":"play","slot":3}: cmd is one of play, stop, toggle, press, release (each with "slot"
// 1..140), stop-all, fade-all (with an optional "ms" 0..10000; absent: the board's setting) and
// page (with "page" 1..6). Numbers must be JSON integers; other members are ignored.
RemoteCommand parse_remote_command(std::string_view text);

// The answers to a command: {"ok":true} and {"error":"…"}.
std::string ok_json();
std::string error_json(std::string_view message);

// What sounds now, for GET /api/state (filled by the board on its own thread).
struct PlayingEffectInfo {
    int slot = 0;
    std::string name;  // UTF-8 from the store
    int64_t position_ms = 0;
    int64_t length_ms = 0;
    bool loop = false;
};

struct BoardStateInfo {
    int page = 1;  // the page in front, 1..6
    std::vector<PlayingEffectInfo> playing;
    int volume = 0;
    bool overlap = false;
};

// {"page":P,"playing":[{"slot":N,"name":"…","position_ms":…,"length_ms":…,"loop":false}],"volume":V,"overlap":false}
std::string state_json(const BoardStateInfo& state);

// One slot of the board, for GET /api/slots.
struct SlotInfo {
    int slot = 0;
    int page = 0;                        // 1..6; 0 for a hotkey-only slot, written as null
    std::string name;                    // UTF-8 from the store
    std::optional<std::string> hotkey;   // as the captions write it ("CTRL+1键"); none: null
    bool playable = false;
    bool hold = false;
};

// {"slots":[{"slot":1,"page":1,"name":"…","hotkey":"CTRL+1键","playable":true,"hold":false}, …]}
std::string slots_json(const std::vector<SlotInfo>& slots);
