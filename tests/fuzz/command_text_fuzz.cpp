// The texts that reach the board from outside it: a command handed over by another process, and a
// hotkey's name read from settings.ini. Whatever the bytes, a text that parses gives a valid command
// (or combination) that writes back to a text parsing the same; the effect choices of a slot section
// of those bytes stay in their ranges.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/commands/command.h"
#include "core/settings/playback_settings.h"
#include "core/text/key_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    Command command;
    if (parse_command_text(text, command)) {
        Command again;
        if (!command_is_valid(command) || !parse_command_text(command_text(command), again) || !(again == command)) std::abort();
    }

    int modifiers = 0, key = 0;
    if (parse_hotkey_text(text, modifiers, key)) {
        int m2 = 0, k2 = 0;
        if (modifiers < 0 || modifiers > 7 || key <= 0 || key > 254) std::abort();
        if (!parse_hotkey_text(hotkey_text(modifiers, key), m2, k2) || m2 != modifiers || k2 != key) std::abort();
    }

    IniDocument doc = IniDocument::parse("[slot.1]\n" + text);
    EffectChoices c = read_effect_choices(doc, 1);
    if (!(c.gain_db >= kLowestGainDb && c.gain_db <= kHighestGainDb)) std::abort();
    return 0;
}
