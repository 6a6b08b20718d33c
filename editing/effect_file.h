#pragma once
// The title proposed for an effect file chosen for a slot.
#include <string>
#include <string_view>

// The file part (its path below the effect folder) before its first ".": "a.b.mp3" gives "a",
// "sub\大雨.mp3" gives "sub\大雨"; empty when it holds no ".".
std::string proposed_title(std::string_view file_part);
