#pragma once
// Whether an entry name, already decoded to UTF-8, may be written under the target folder.
#include <string>
#include <string_view>

// True for a relative path made of ordinary names, with "/" or "\" between them and "/" or "\" at the
// end for a folder. False for an empty or invalid UTF-8 name, an absolute or UNC path, a drive or
// stream (any ":"), a part made only of dots and spaces (".", ".."), a part that Windows would trim
// (trailing dot or space), an empty part, a device name (CON, NUL, COM1, COM¹, ...) and characters that
// Windows file names cannot hold.
bool entry_name_is_safe(std::string_view utf8_name);

// The path with "/" between its parts, no trailing separator and letters folded as Windows folds
// them (to upper case, then ASCII back to lower case): two names with the same key are the same file
// on Windows.
std::string entry_path_key(std::string_view utf8_name);
