#pragma once
// What a trigger asks of the board: a click, a hotkey, the context menu, the transport buttons, the
// command line and the remote control all say it in this one form, and the board's command path
// (board/command_path.h) does it.
#include <string>
#include <string_view>

enum class CommandKind {
    play,         // the effect of `slot` as its press mode says (restart, toggle or layer)
    stop_effect,  // every copy of `slot`'s effect, with the fade
    toggle,       // `slot` stops when it sounds, else it plays
    press,        // the trigger of `slot` goes down: a hold effect sounds while it stays down
    release,      // ... and comes up: a hold effect fades out
    preview,      // `slot`'s effect on the monitor device only (a cue the audience does not hear)
    stop,         // "停止": the transport's stop (a second one during a fade cuts at once)
    resume,       // "继续"
    stop_all,     // every effect at once, main output and monitor, loops too
    fade_all,     // every effect fades out over `fade_ms` (or the setting when it is negative)
    show_page,    // `page` 1..6 comes to the front
    exit,         // the program closes as when its user closes the main window (an installer asks it)
};

struct Command {
    CommandKind kind = CommandKind::play;
    int slot = 0;       // 1..140 for the kinds that take a slot
    int page = 0;       // 1..6 for show_page
    int fade_ms = -1;   // fade_all: 0..max_fade_all_ms, or -1 for [commands] fade_all_ms

    bool operator==(const Command&) const = default;
};

inline constexpr int first_command_slot = 1, last_command_slot = 140;
inline constexpr int first_command_page = 1, last_command_page = 6;
inline constexpr int max_fade_all_ms = 10000;

// Whether the kind takes a slot.
bool takes_slot(CommandKind kind);
// Whether every number the command carries is one its kind accepts.
bool command_is_valid(const Command& command);

// A command as one line of text ("play 7", "fade_all 2000", "show_page 3"), and back: how a command
// travels between processes. Parsing is strict: anything but a valid command gives false.
std::string command_text(const Command& command);
bool parse_command_text(const std::string& text, Command& command);

// A number given from outside (the command line, the remote control): digits only, no sign or
// spaces, whose value lies in lowest..highest. Anything else, an overflow too, gives false and leaves
// `value` as it was.
bool parse_number_in_range(std::string_view text, int lowest, int highest, int& value);
