/*
 * Maps CommandKind values to and from their one-line text names through kind_names, and checks
 * each kind's number against its range. It parses command text strictly as a name, then optionally
 * one space and a decimal argument. parse_command_text builds a local Command and assigns it to
 * the caller only after validation, so on any failure the caller's command is left as it was.
 */
#include "core/commands/command.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

struct KindName {
    CommandKind kind;
    std::string_view name;
};

// Both directions scan this table linearly; command_text leaves the name empty for a kind that has
// no entry here.
constexpr std::array<KindName, 12> kind_names{{
    {CommandKind::play, "play"},
    {CommandKind::stop_effect, "stop_effect"},
    {CommandKind::toggle, "toggle"},
    {CommandKind::press, "press"},
    {CommandKind::release, "release"},
    {CommandKind::preview, "preview"},
    {CommandKind::stop, "stop"},
    {CommandKind::resume, "resume"},
    {CommandKind::stop_all, "stop_all"},
    {CommandKind::fade_all, "fade_all"},
    {CommandKind::show_page, "show_page"},
    {CommandKind::exit, "exit"},
}};

// A whole decimal number, nothing before or after it.
bool parse_number(std::string_view text, int& value) {
    if (text.empty()) return false;
    // from_chars accepts a leading minus sign, so "-5" parses here; the callers reject negatives
    // through their range checks.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool takes_slot(CommandKind kind) {
    switch (kind) {
    case CommandKind::play:
    case CommandKind::stop_effect:
    case CommandKind::toggle:
    case CommandKind::press:
    case CommandKind::release:
    case CommandKind::preview: return true;
    default: return false;
    }
}

bool command_is_valid(const Command& c) {
    if (takes_slot(c.kind)) return c.slot >= first_command_slot && c.slot <= last_command_slot;
    if (c.kind == CommandKind::show_page) return c.page >= first_command_page && c.page <= last_command_page;
    // -1 is allowed as the marker for the configured time; command_text then writes the bare name.
    if (c.kind == CommandKind::fade_all) return c.fade_ms >= -1 && c.fade_ms <= max_fade_all_ms;
    return true;
}

std::string command_text(const Command& c) {
    std::string text;
    for (const KindName& k : kind_names)
        if (k.kind == c.kind) text = k.name;
    if (takes_slot(c.kind)) text += " " + std::to_string(c.slot);
    else if (c.kind == CommandKind::show_page) text += " " + std::to_string(c.page);
    else if (c.kind == CommandKind::fade_all && c.fade_ms >= 0) text += " " + std::to_string(c.fade_ms);
    return text;
}

bool parse_command_text(const std::string& text, Command& command) {
    const std::string_view line(text);
    const size_t space = line.find(' ');
    const std::string_view name = line.substr(0, space);
    // Only the first space splits the line: "play 7 8" gives the argument "7 8", which
    // parse_number refuses because it does not consume the whole text.
    const std::string_view argument = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    Command c;
    bool known = false;
    for (const KindName& k : kind_names)
        if (k.name == name) c.kind = k.kind, known = true;
    if (!known) return false;
    const bool wants_number = takes_slot(c.kind) || c.kind == CommandKind::show_page;
    // The number of fade_all is optional: a bare "fade_all" keeps fade_ms at -1, while "fade_all "
    // with a trailing space passes an empty argument and fails.
    if (wants_number || (c.kind == CommandKind::fade_all && space != std::string_view::npos)) {
        int value = 0;
        if (!parse_number(argument, value)) return false;
        if (takes_slot(c.kind)) c.slot = value;
        else if (c.kind == CommandKind::show_page) c.page = value;
        else c.fade_ms = value;
        // "fade_all -1" is refused even though -1 is valid in memory, so -1 only travels as the
        // bare name.
        if (c.kind == CommandKind::fade_all && value < 0) return false;
    } else if (space != std::string_view::npos) {
        // A kind without a number must have no space at all: "stop " is refused.
        return false;
    }
    if (!command_is_valid(c)) return false;
    command = c;
    return true;
}

bool parse_number_in_range(std::string_view text, int lowest, int highest, int& value) {
    // The digit check shuts out the minus sign that from_chars would accept.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    int parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // An overflow comes back as an error from from_chars, so "99999999999" fails instead of
    // wrapping.
    if (error != std::errc() || end != text.data() + text.size() || parsed < lowest || parsed > highest) return false;
    value = parsed;
    return true;
}
