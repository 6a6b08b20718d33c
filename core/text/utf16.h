#pragma once
// Text is UTF-8 inside the program and UTF-16 at every Win32 call.
#include <string>
#include <string_view>

std::wstring to_utf16(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);
// Decodes text in a given Windows code page (936 for GBK names in ZIP archives).
std::wstring from_code_page(std::string_view bytes, unsigned code_page);
