#pragma once
// The board's OSC addresses and the command each message asks for:
//   /lanxi/play N, /lanxi/stop N, /lanxi/toggle N, /lanxi/release N  (N the slot, 1..140)
//   /lanxi/press N [STATE]   STATE 1 or absent: the trigger goes down; 0: it comes up
//                            (as a controller's button sends 1 at its press and 0 at its release)
//   /lanxi/stop-all, /lanxi/fade-all [MS] (0..10000; absent: the setting), /lanxi/page P (1..6)
// A number may come as an int or a float (controllers send floats): 3.0 is 3, while 3.5, NaN or a
// number out of range is refused. Anything else gives no command and a reason for the log.
#include <span>
#include <string>
#include <vector>

#include "core/commands/command.h"
#include "core/remote/osc.h"

// The command `message` asks for; false with `reason` (one line of printable ASCII) when its address
// is not one of the board's or an argument is not one the command takes.
bool osc_command(const OscMessage& message, Command& command, std::string& reason);

// What one datagram asks: the commands in the order its messages came, and a line for the log for
// the datagram when it was dropped or for each message that was refused.
struct OscRequests {
    std::vector<Command> commands;
    std::vector<std::string> refusals;
};
OscRequests osc_requests(std::span<const uint8_t> datagram);
