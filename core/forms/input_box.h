#pragma once
// The input box: a small modal dialog that asks for one line of text.
#include <windows.h>

#include <optional>
#include <string>

// Shows `prompt` over an edit field pre-filled (and selected) with `initial`, with the buttons 确定
// and 取消. Returns the entered text (UTF-8), or nothing when the user cancelled.
std::optional<std::string> input_box(HWND owner, const std::string& prompt, const std::string& title,
                                     const std::string& initial);
