// A WebSocket client's text as a command: a command or an error, never both, never a throw; a command
// is always one the board accepts. Any bytes as a name still give valid UTF-8 JSON.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "core/remote/remote_json.h"
#include "core/text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const RemoteCommand parsed = parse_remote_command(text);
    if (parsed.command.has_value() == !parsed.error.empty()) std::abort();
    if (parsed.command && !command_is_valid(*parsed.command)) std::abort();

    const std::string written[] = {
        state_json({1, {{3, text, 0, 1, false}}, 50, false}),
        slots_json({{1, 1, text, text, true, false}}),
        error_json(text),
    };
    for (const std::string& json : written)
        if (!is_valid_utf8(json) || !nlohmann::json::accept(json)) std::abort();
    return 0;
}
