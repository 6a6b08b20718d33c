#pragma once
// Answers the program's modal dialogs inside a test and remembers what each one asked. It takes the
// system dialogs' place for as long as it lives.
#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/forms/dialogs.h"

struct AskedDialog {
    enum Kind { message_box, open_file, input_box, open_archive, save_archive } kind;
    HWND owner = nullptr;
    std::string text;                  // message or prompt
    std::optional<std::string> title;  // none: the system's default caption
    UINT style = 0;
    std::string initial;               // the input box's pre-filled text
    std::wstring folder;               // a file dialog's initial folder
    std::wstring proposed_name;        // the save dialog's pre-filled name
};

class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    int message_box(HWND owner, const std::string& text, const std::optional<std::string>& title,
                    UINT style) override;
    std::optional<std::wstring> open_file(HWND owner, const std::wstring& initial_folder) override;
    std::optional<std::string> input_box(HWND owner, const std::string& prompt, const std::string& title,
                                         const std::string& initial) override;
    std::optional<std::wstring> open_archive(HWND owner, const std::wstring& initial_folder) override;
    std::optional<std::wstring> save_archive(HWND owner, const std::wstring& initial_folder,
                                             const std::wstring& proposed_name) override;

    // Answers, taken in order. Without one a message box is answered OK (or No when it asks Yes or
    // No), and the open-file dialog and the input box are cancelled.
    std::deque<int> button_answers;
    std::deque<std::optional<std::wstring>> chosen_files;  // the open-file, archive and save dialogs'
    std::deque<std::optional<std::string>> entered_texts;
    // Runs while a dialog is up, to look at the program at that moment.
    std::function<void(const AskedDialog&)> while_shown;

    std::vector<AskedDialog> asked;

private:
    void record(const AskedDialog& dialog);
    std::optional<std::wstring> next_file();
    Dialogs* replaced_;
};
