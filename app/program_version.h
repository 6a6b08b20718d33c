#pragma once
// The program's name, version and the commit it was built from, as `--version` prints them.
#include <string>

// "澜汐音效软件 1.4.0 (abc1234)"; the commit is "unknown" for a build made outside a git checkout.
std::string program_version_line();
