#include "core/forms/open_file_dialog.h"

#include <commdlg.h>

#include <vector>

std::optional<std::wstring> open_file_dialog(HWND owner, const std::wstring& initial_folder) {
    static const wchar_t filter[] = L"音效文件 (*.mp3;*.wav)\0*.mp3;*.wav\0所有文件 (*.*)\0*.*\0";
    std::vector<wchar_t> path(32768, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<DWORD>(path.size());
    ofn.lpstrInitialDir = initial_folder.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    return std::wstring(path.data());
}
