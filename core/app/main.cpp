/*
 * Shows one message box bearing the program's name, then returns 0.
 */
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    MessageBoxW(nullptr, L"澜汐音效软件", L"澜汐音效软件", MB_OK);
    return 0;
}
