/*
 * Parses a WebSocket client's JSON into a Command through the name table and operand ranges of
 * remote_commands, and writes the server's answers. Parsing runs JSON text, then an object, then a
 * string "cmd", then a known name, then its operand member; the first step that fails returns its
 * sentence in place of a command. Every answer with a variable part goes through written(), so all
 * of them share one output format.
 */
#include "core/remote/remote_json.h"

#include <nlohmann/json.hpp>

#include "core/remote/remote_commands.h"

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;  // the answers keep their members in the documented order

// An invalid UTF-8 byte in a name is replaced rather than thrown about.
std::string written(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The member `key` when it is an integer in the range.
std::optional<int> integer_member(const json& object, const std::string& key, const OperandRange& range) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // A non-negative integer is compared as uint64_t so that a huge value such as 2^63 is never
    // narrowed before the test. A float such as 3.0 is neither unsigned nor integer and falls
    // through to nullopt.
    if (it->is_number_unsigned()) {  // every non-negative integer parses as unsigned
        const auto value = it->get<uint64_t>();
        // Once value <= highest holds, the cast to int is exact, and the signed cast makes the
        // lower bound a signed comparison.
        if (value <= static_cast<uint64_t>(range.highest) && static_cast<int64_t>(value) >= range.lowest)
            return static_cast<int>(value);
    } else if (it->is_number_integer()) {
        // Only negative integers reach this branch; for a slot, -1 fails the lower bound.
        const auto value = it->get<int64_t>();
        if (value >= range.lowest && value <= range.highest) return static_cast<int>(value);
    }
    return std::nullopt;
}

std::string unknown_command_error() {
    // For an unknown name this gives "unknown \"cmd\": use play stop toggle press release stop-all
    // fade-all page", in table order.
    std::string error = "unknown \"cmd\": use";
    for (const RemoteCommandName& known : remote_command_names()) error.append(" ").append(known.name);
    return error;
}

}  // namespace

RemoteCommand parse_remote_command(std::string_view text) {
    // With exceptions turned off, bad JSON gives a discarded value instead of throwing.
    const json message = json::parse(text.begin(), text.end(), nullptr, false);
    if (message.is_discarded()) return {std::nullopt, "the message is not JSON"};
    if (!message.is_object()) return {std::nullopt, "the message must be a JSON object"};
    const auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string()) return {std::nullopt, "\"cmd\" must be a string"};
    // get_ref reads the string in place. Names are compared exactly, so "Play" is refused.
    const RemoteCommandName* known = find_remote_command(cmd->get_ref<const std::string&>());
    if (!known) return {std::nullopt, unknown_command_error()};
    // A command without an operand ignores every other member and carries 0.
    if (known->operand == CommandOperand::none) return {remote_command(*known, 0), {}};
    const OperandRange range = operand_range(known->operand);
    const std::string key(range.name);
    // An absent "ms" gives fade_ms -1, outside the 0..max_fade_all_ms range a present value must
    // meet. A present "ms" that is null or a float is still refused below.
    if (known->operand == CommandOperand::fade_ms && !message.contains(key)) return {remote_command(*known, -1), {}};
    // For play this reads "slot"; a value out of range and a member that is missing both lead to
    // the error below.
    if (const std::optional<int> value = integer_member(message, key, range)) return {remote_command(*known, *value), {}};
    return {std::nullopt,
            "\"" + key + "\" must be an integer from " + std::to_string(range.lowest) + " to " + std::to_string(range.highest)};
}

std::string ok_json() { return R"({"ok":true})"; }

std::string error_json(std::string_view message) { return written(ordered_json{{"error", std::string(message)}}); }

std::string state_json(const BoardStateInfo& state) {
    // Starting from an explicit array means that nothing playing is written as [], not null.
    ordered_json playing = ordered_json::array();
    for (const PlayingEffectInfo& effect : state.playing)
        playing.push_back({{"slot", effect.slot},
                           {"name", effect.name},
                           {"position_ms", effect.position_ms},
                           {"length_ms", effect.length_ms},
                           {"loop", effect.loop}});
    return written({{"page", state.page}, {"playing", std::move(playing)}, {"volume", state.volume}, {"overlap", state.overlap}});
}

std::string slots_json(const std::vector<SlotInfo>& slots) {
    ordered_json list = ordered_json::array();
    for (const SlotInfo& slot : slots)
        list.push_back({{"slot", slot.slot},
                        {"page", slot.page == 0 ? ordered_json(nullptr) : ordered_json(slot.page)},
                        {"name", slot.name},
                        {"hotkey", slot.hotkey ? ordered_json(*slot.hotkey) : ordered_json(nullptr)},
                        {"playable", slot.playable},
                        {"hold", slot.hold}});
    return written({{"slots", std::move(list)}});
}
