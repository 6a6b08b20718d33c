#pragma once
// Names for an effect file chosen or dropped for a slot.
#include <string>
#include <string_view>

// The file part (its path below the effect folder) before its first ".": "a.b.mp3" gives "a",
// "sub\大雨.mp3" gives "sub\大雨"; empty when it holds no ".".
std::string proposed_title(std::string_view file_part);

// A path's last part: "D:\声音\掌声.mp3" gives "掌声.mp3".
std::string file_name(std::string_view path);

// A file's name without its folders and its extension (the text from its last "."): the title of a
// dropped file. "D:\声音\掌声.mp3" gives "掌声", "a.b.mp3" gives "a.b", ".mp3" gives ".mp3".
std::string file_title(std::string_view path);

// The name a copy takes when `name` is taken already: "掌声.mp3" with 2 gives "掌声 (2).mp3"; a name
// without an extension gets the number at its end.
std::string numbered_file_name(std::string_view name, int number);
