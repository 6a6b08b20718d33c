#pragma once
// The command line as a start reads it, before anything is made, and the answers that end a start at
// once: the usage, the version, or the line that names what is wrong.
#include "core/commands/command_line.h"

// This process's command line, after the program's name, read.
CommandLineRequest read_command_line();

// For help: the usage on standard output; for version: the version line there; for an error: its line on standard error. Written to the
// inherited handle when it is a file or pipe, else to the console of the process that started this
// one, if any. Returns the exit code.
int answer_on_console(const CommandLineRequest& request);
