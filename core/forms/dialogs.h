#pragma once
// The modal dialogs through which the program asks and tells the user. Everything goes through
// dialogs(), so that a test can put a scripted set in place of the system's and answer them.
#include <windows.h>

#include <optional>
#include <string>

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A system message box (MessageBoxExW, language 0); without a title the system's default caption
    // shows. Returns the code of the pressed button (IDOK, IDYES, IDNO, ...).
    virtual int message_box(HWND owner, const std::string& text, const std::optional<std::string>& title,
                            UINT style) = 0;
    // The open-file dialog: the chosen file's full path, or nothing when cancelled.
    virtual std::optional<std::wstring> open_file(HWND owner, const std::wstring& initial_folder) = 0;
    // The open- and save-file dialogs for backup archives (*.zip): the chosen path, or nothing when
    // cancelled. By default the system's.
    virtual std::optional<std::wstring> open_archive(HWND owner, const std::wstring& initial_folder);
    virtual std::optional<std::wstring> save_archive(HWND owner, const std::wstring& initial_folder,
                                                     const std::wstring& proposed_name);
    // The input box: the entered text, or nothing when cancelled.
    virtual std::optional<std::string> input_box(HWND owner, const std::string& prompt, const std::string& title,
                                                 const std::string& initial) = 0;
};

// The dialogs in use: the system's, unless a replacement is installed.
Dialogs& dialogs();
// Installs a replacement (null: the system's again) and returns the one it replaces.
Dialogs* set_dialogs(Dialogs* replacement);
