#pragma once
// How a file chosen in the effect directory becomes a slot's file and its proposed title.
#include <string>
#include <string_view>

// The text after the last "music\" in `path` (case-sensitive), so a file in a subfolder keeps the
// subfolder: "...\music\sub\大雨.mp3" gives "sub\大雨.mp3". Empty when the path holds no "music\".
std::string effect_file_part(std::string_view path);
// The file part before its first ".": "a.b.mp3" gives "a"; empty when it holds no ".".
std::string proposed_title(std::string_view file_part);
