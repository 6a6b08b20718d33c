/*
 * Keeps one table that maps each remote command name to its CommandKind and the operand it takes;
 * the lookup, the operand ranges and the Command builder all read from that table.
 */
#include "core/remote/remote_commands.h"

#include <array>

namespace {

// The order here is the order remote_command_names() gives, and so the order in which the JSON
// error for an unknown "cmd" lists the names. "stop" maps to stop_effect.
constexpr std::array<RemoteCommandName, 8> names{{
    {"play", CommandKind::play, CommandOperand::slot},
    {"stop", CommandKind::stop_effect, CommandOperand::slot},
    {"toggle", CommandKind::toggle, CommandOperand::slot},
    {"press", CommandKind::press, CommandOperand::slot},
    {"release", CommandKind::release, CommandOperand::slot},
    {"stop-all", CommandKind::stop_all, CommandOperand::none},
    {"fade-all", CommandKind::fade_all, CommandOperand::fade_ms},
    {"page", CommandKind::show_page, CommandOperand::page},
}};

}  // namespace

std::span<const RemoteCommandName> remote_command_names() { return names; }

const RemoteCommandName* find_remote_command(std::string_view name) {
    // A linear search of the eight entries; the first exact match wins.
    for (const RemoteCommandName& known : names)
        if (known.name == name) return &known;
    return nullptr;
}

OperandRange operand_range(CommandOperand operand) {
    switch (operand) {
    case CommandOperand::slot: return {"slot", first_command_slot, last_command_slot};
    case CommandOperand::page: return {"page", first_command_page, last_command_page};
    case CommandOperand::fade_ms: return {"ms", 0, max_fade_all_ms};
    case CommandOperand::none: break;
    }
    // Reached only for none: an empty name and the range 0..0.
    return {};
}

Command remote_command(const RemoteCommandName& name, int value) {
    // Only the field for the name's operand is set; every other field keeps Command's default.
    Command command{name.kind};
    switch (name.operand) {
    case CommandOperand::slot: command.slot = value; break;
    case CommandOperand::page: command.page = value; break;
    case CommandOperand::fade_ms: command.fade_ms = value; break;
    case CommandOperand::none: break;
    }
    return command;
}
