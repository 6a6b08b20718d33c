/*
 * Turns OSC messages into board commands. The routes table maps each known address to a
 * CommandKind and an argument shape. read_arguments checks the argument count for that shape, then
 * reads the slot, page, fade or trigger state into the Command. osc_requests decodes a datagram
 * and tries each message on its own, so one refused message does not stop the others. A datagram
 * that does not decode gives a single refusal and no commands.
 */
#include "core/remote/osc_commands.h"

#include <array>
#include <cmath>
#include <string_view>

namespace {

// What a route's arguments are.
enum class Shape {
    slot,             // one slot number
    slot_and_state,   // a slot number and an optional 1/0 (down/up)
    nothing,          // no argument
    optional_fade,    // an optional fade in ms
    page,             // one page number
};

struct Route {
    std::string_view address;
    CommandKind kind;
    Shape shape;
};

constexpr std::array<Route, 8> routes{{
    {"/lanxi/play", CommandKind::play, Shape::slot},
    {"/lanxi/stop", CommandKind::stop_effect, Shape::slot},
    {"/lanxi/toggle", CommandKind::toggle, Shape::slot},
    {"/lanxi/press", CommandKind::press, Shape::slot_and_state},
    {"/lanxi/release", CommandKind::release, Shape::slot},
    {"/lanxi/stop-all", CommandKind::stop_all, Shape::nothing},
    {"/lanxi/fade-all", CommandKind::fade_all, Shape::optional_fade},
    {"/lanxi/page", CommandKind::show_page, Shape::page},
}};

// Addresses compare exactly, letter case included, so "/lanxi/Play" is an unknown address.
const Route* find_route(std::string_view address) {
    for (const Route& r : routes)
        if (r.address == address) return &r;
    return nullptr;
}

// A whole number in lowest..highest from an int or a float argument; false with `why` otherwise.
bool whole_number(const OscArgument& a, int lowest, int highest, int& value, std::string& why) {
    double number = 0;
    // Both integer and float tags are taken, so 3, 3.0f and 3.0 all give 3. 2.5 is "not a whole
    // number", and NaN or infinity fail with that same message.
    if (a.tag == 'i' || a.tag == 'h') number = static_cast<double>(a.integer);
    else if (a.tag == 'f' || a.tag == 'd') number = a.number;
    else return why = std::string("'") + a.tag + "' is not a number", false;
    if (!std::isfinite(number) || number != std::floor(number)) return why = "not a whole number", false;
    if (number < lowest || number > highest)
        return why = "out of range " + std::to_string(lowest) + ".." + std::to_string(highest), false;
    value = static_cast<int>(number);
    return true;
}

// Whether a trigger's state argument says "down" (1, true) or "up" (0, false).
bool trigger_down(const OscArgument& a, bool& down, std::string& why) {
    // The true and false tags need no number. Any numeric failure is reported with one fixed
    // message, whatever whole_number said.
    if (a.tag == 'T' || a.tag == 'F') return down = a.tag == 'T', true;
    int state = 0;
    if (!whole_number(a, 0, 1, state, why)) return why = "the state must be 1 or 0", false;
    down = state == 1;
    return true;
}

bool read_arguments(const Route& route, const std::vector<OscArgument>& args, Command& c, std::string& why) {
    // Allowed counts per shape: nothing 0..0, slot 1..1, page 1..1, optional_fade 0..1,
    // slot_and_state 1..2. Three arguments to a press give "takes 1..2 arguments, got 3".
    const size_t most = route.shape == Shape::nothing ? 0 : route.shape == Shape::slot_and_state ? 2 : 1;
    const size_t least = route.shape == Shape::nothing || route.shape == Shape::optional_fade ? 0 : 1;
    if (args.size() < least || args.size() > most)
        return why = "takes " + std::to_string(least) + (least == most ? "" : ".." + std::to_string(most)) +
                     " arguments, got " + std::to_string(args.size()),
               false;
    switch (route.shape) {
    case Shape::slot: return whole_number(args[0], first_command_slot, last_command_slot, c.slot, why);
    case Shape::slot_and_state: {
        bool down = true;
        if (!whole_number(args[0], first_command_slot, last_command_slot, c.slot, why)) return false;
        if (args.size() == 2 && !trigger_down(args[1], down, why)) return false;
        // The state decides the kind, so /lanxi/press with a 0 releases; with no state argument it
        // presses.
        c.kind = down ? CommandKind::press : CommandKind::release;
        return true;
    }
    // With no argument, fade_ms keeps the value that Command{kind} gave it.
    case Shape::optional_fade: return args.empty() || whole_number(args[0], 0, max_fade_all_ms, c.fade_ms, why);
    case Shape::page: return whole_number(args[0], first_command_page, last_command_page, c.page, why);
    case Shape::nothing: return true;
    }
    return false;
}

}  // namespace

bool osc_command(const OscMessage& message, Command& command, std::string& reason) {
    const Route* route = find_route(message.address);
    if (!route) {
        reason = "unknown address " + printable_excerpt(message.address);
        return false;
    }
    // The command is built in a local and copied out only on success, so a refused message leaves
    // the caller's command unchanged.
    Command c{route->kind};
    std::string why;
    if (!read_arguments(*route, message.arguments, c, why)) {
        reason = std::string(route->address) + ": " + why;
        return false;
    }
    command = c;
    return true;
}

OscRequests osc_requests(std::span<const uint8_t> datagram) {
    OscRequests requests;
    OscPacket packet = decode_osc_packet(datagram);
    if (!packet.ok) {
        requests.refusals.push_back("datagram dropped: " + packet.reason);
        return requests;
    }
    for (const OscMessage& message : packet.messages) {
        Command command;
        std::string reason;
        if (osc_command(message, command, reason)) requests.commands.push_back(command);
        else requests.refusals.push_back(std::move(reason));
    }
    return requests;
}
