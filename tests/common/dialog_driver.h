#pragma once
// Acts on the program's windows while one of its modal loops runs (a menu, the capture window, a
// dialog box): a thread timer calls `step` from inside the loop until it returns true. A step that
// has not succeeded within 15 s fails the test and closes the thread's dialogs and menus, so that a
// missing window ends the test instead of hanging it.
#include <windows.h>

#include <functional>
#include <string>

void drive_modal_loop(std::function<bool()> step);
// A visible top-level window of this thread with the class and title given (any title when null).
HWND find_thread_window(const wchar_t* class_name, const wchar_t* title);
std::wstring window_text(HWND window);
