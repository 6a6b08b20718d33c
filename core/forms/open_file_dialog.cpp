/*
 * Wraps the system's common file dialogs. The three public functions pass a filter and an open or
 * save choice to one shared helper. The helper fills an OPENFILENAMEW around a single path buffer
 * and returns the chosen path, or nothing when the dialog is cancelled or fails.
 */
#include "core/forms/open_file_dialog.h"

#include <commdlg.h>

#include <vector>

namespace {

// The size of the path buffer in wide characters; nMaxFile passes it to the dialog as the limit
// for the path it writes back.
constexpr size_t kLongestPath = 32768;

// The dialog with `filter`; `proposed_name` pre-fills the name of a file to save.
std::optional<std::wstring> file_dialog(HWND owner, const std::wstring& initial_folder, const wchar_t* filter, bool save,
                                        const std::wstring& proposed_name = {}) {
    std::vector<wchar_t> path(kLongestPath, L'\0');
    // The proposed name is cut to at most kLongestPath - 1 characters, so at least one zero always
    // follows it. An empty name leaves the buffer all zeros, so the name field starts blank.
    std::copy(proposed_name.begin(), proposed_name.begin() + static_cast<std::ptrdiff_t>(std::min(proposed_name.size(), kLongestPath - 1)), path.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<DWORD>(path.size());
    ofn.lpstrInitialDir = initial_folder.c_str();
    // OFN_NOCHANGEDIR keeps the process's current directory as it was, as the header promises.
    ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (save) {
        ofn.Flags |= OFN_OVERWRITEPROMPT;
        // When the user types a name without an extension, the dialog adds .zip.
        ofn.lpstrDefExt = L"zip";
        if (!GetSaveFileNameW(&ofn)) return std::nullopt;
    } else {
        ofn.Flags |= OFN_FILEMUSTEXIST;
        if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    }
    // The dialog leaves the chosen path zero-terminated in the buffer, so the copy stops at the
    // first zero.
    return std::wstring(path.data());
}

// A filter is a series of pairs, display text then pattern, each ending in a zero. The literal's
// own final zero ends the list. nFilterIndex 1 selects the first pair.
const wchar_t kArchiveFilter[] = L"音效板备份 (*.zip)\0*.zip\0所有文件 (*.*)\0*.*\0";

}  // namespace

std::optional<std::wstring> open_file_dialog(HWND owner, const std::wstring& initial_folder) {
    static const wchar_t filter[] =
        L"音效文件 (*.mp3;*.wav;*.ogg;*.m4a;*.aac;*.flac;*.wma;*.aif;*.aiff;*.aifc)\0"
        L"*.mp3;*.wav;*.ogg;*.m4a;*.aac;*.flac;*.wma;*.aif;*.aiff;*.aifc\0所有文件 (*.*)\0*.*\0";
    return file_dialog(owner, initial_folder, filter, false);
}

std::optional<std::wstring> open_archive_dialog(HWND owner, const std::wstring& initial_folder) {
    return file_dialog(owner, initial_folder, kArchiveFilter, false);
}

std::optional<std::wstring> save_archive_dialog(HWND owner, const std::wstring& initial_folder, const std::wstring& proposed_name) {
    return file_dialog(owner, initial_folder, kArchiveFilter, true, proposed_name);
}
