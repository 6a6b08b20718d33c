#pragma once
// The program's command line: one option that hands the running copy a command (starting the
// program first when no copy runs), or asks for the usage. Arguments come as UTF-8, after the
// program's name.
#include <string>
#include <vector>

#include "core/commands/command.h"

struct CommandLineRequest {
    enum class What {
        start,    // no option: the plain start
        command,  // `command` for the running copy (or for this one, once it has started)
        help,     // print the usage and end
        version,  // print the program's name, version and commit, and end
        error,    // `error` on standard error and end, nothing else done
    };
    What what = What::start;
    Command command;
    std::string error;  // one line (no line break), naming the option or the number that is wrong

    bool operator==(const CommandLineRequest&) const = default;
};

// Exit codes of a start that ends at once: the usage or the version printed, or a command line refused.
inline constexpr int help_exit_code = 0, version_exit_code = 0, bad_command_line_exit_code = 2;

CommandLineRequest parse_command_line(const std::vector<std::string>& arguments);

// The usage, several lines, each ending in '\n'.
std::string command_line_usage();
