#include "core/remote/remote_json.h"

#include <array>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;  // the answers keep their members in the documented order

// An invalid UTF-8 byte in a name is replaced rather than thrown about.
std::string written(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// What a cmd takes after it.
enum class Operand { none, slot, page, optional_ms };

struct CommandName {
    std::string_view name;
    CommandKind kind;
    Operand operand;
};

constexpr std::array<CommandName, 8> command_names{{
    {"play", CommandKind::play, Operand::slot},
    {"stop", CommandKind::stop_effect, Operand::slot},
    {"toggle", CommandKind::toggle, Operand::slot},
    {"press", CommandKind::press, Operand::slot},
    {"release", CommandKind::release, Operand::slot},
    {"stop-all", CommandKind::stop_all, Operand::none},
    {"fade-all", CommandKind::fade_all, Operand::optional_ms},
    {"page", CommandKind::show_page, Operand::page},
}};

// The member `key` when it is an integer in lowest..highest.
std::optional<int> integer_member(const json& object, const char* key, int lowest, int highest) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_number_unsigned()) {  // every non-negative integer parses as unsigned
        const auto value = it->get<uint64_t>();
        if (value <= static_cast<uint64_t>(highest) && static_cast<int64_t>(value) >= lowest) return static_cast<int>(value);
    } else if (it->is_number_integer()) {
        const auto value = it->get<int64_t>();
        if (value >= lowest && value <= highest) return static_cast<int>(value);
    }
    return std::nullopt;
}

RemoteCommand out_of_range(const char* key, int lowest, int highest) {
    return {std::nullopt,
            std::string("\"") + key + "\" must be an integer from " + std::to_string(lowest) + " to " + std::to_string(highest)};
}

// The command `known` names, with the number it takes from the message.
RemoteCommand command_with_operand(const CommandName& known, const json& message) {
    Command command{known.kind};
    switch (known.operand) {
    case Operand::slot:
        if (auto slot = integer_member(message, "slot", first_command_slot, last_command_slot)) command.slot = *slot;
        else return out_of_range("slot", first_command_slot, last_command_slot);
        break;
    case Operand::page:
        if (auto page = integer_member(message, "page", first_command_page, last_command_page)) command.page = *page;
        else return out_of_range("page", first_command_page, last_command_page);
        break;
    case Operand::optional_ms:
        if (!message.contains("ms")) break;
        if (auto ms = integer_member(message, "ms", 0, max_fade_all_ms)) command.fade_ms = *ms;
        else return out_of_range("ms", 0, max_fade_all_ms);
        break;
    case Operand::none: break;
    }
    return {command, {}};
}

}  // namespace

RemoteCommand parse_remote_command(std::string_view text) {
    const json message = json::parse(text.begin(), text.end(), nullptr, false);
    if (message.is_discarded()) return {std::nullopt, "the message is not JSON"};
    if (!message.is_object()) return {std::nullopt, "the message must be a JSON object"};
    const auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string()) return {std::nullopt, "\"cmd\" must be a string"};
    const std::string& name = cmd->get_ref<const std::string&>();
    for (const CommandName& known : command_names)
        if (known.name == name) return command_with_operand(known, message);
    return {std::nullopt, "unknown \"cmd\": use play, stop, toggle, press, release, stop-all, fade-all or page"};
}

std::string ok_json() { return R"({"ok":true})"; }

std::string error_json(std::string_view message) { return written(ordered_json{{"error", std::string(message)}}); }

std::string state_json(const BoardStateInfo& state) {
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
