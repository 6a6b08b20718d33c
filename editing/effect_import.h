#pragma once
// Bringing a chosen or dropped audio file into the effect folder, where a slot can name it.
#include <optional>
#include <string>

// The file part (path below `effect_folder`, UTF-8) under which `path` can be stored: its own when it
// lies inside the folder already, else that of a copy made in the folder under the file's name, or
// "掌声 (2).mp3" and so on when that name is taken. Nothing when no copy could be made.
std::optional<std::string> import_effect_file(const std::wstring& effect_folder, const std::wstring& path);
