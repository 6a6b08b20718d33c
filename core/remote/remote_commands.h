#pragma once
// The board's commands by the names the remote control gives them. A WebSocket message's "cmd" and
// the path after /api/ use the same names: play, stop, toggle, press, release (each with a slot),
// stop-all, fade-all (with optional milliseconds) and page (with a page number).
#include <span>
#include <string_view>

#include "core/commands/command.h"

// The number a remote command takes, and under which name: the JSON member and the query parameter.
enum class CommandOperand { none, slot, page, fade_ms };

struct OperandRange {
    std::string_view name;  // "slot", "page", "ms"
    int lowest = 0;
    int highest = 0;
};

struct RemoteCommandName {
    std::string_view name;
    CommandKind kind;
    CommandOperand operand;
};

std::span<const RemoteCommandName> remote_command_names();

// nullptr for a name that is none of them (names compare exactly).
const RemoteCommandName* find_remote_command(std::string_view name);

OperandRange operand_range(CommandOperand operand);

// The command of `name` carrying `value` (already checked against its operand's range).
Command remote_command(const RemoteCommandName& name, int value);
