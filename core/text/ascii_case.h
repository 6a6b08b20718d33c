#pragma once
// Letter case of ASCII names (INI keys, HTTP header names, host names): only A-Z and a-z change; every
// other byte, a UTF-8 one too, stays as it is.
#include <string>
#include <string_view>

std::string ascii_lower(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);
