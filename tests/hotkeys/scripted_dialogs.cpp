/*
 * Stands in for the program's dialogs during a test. The constructor installs the object through
 * set_dialogs and keeps what it replaced, and the destructor puts that back, so nested instances
 * restore correctly only if they are destroyed in reverse order. Each dialog method first records
 * an AskedDialog, which also runs the while_shown hook, then answers from the front of its own
 * queue, or with a default when that queue is empty. The three file dialogs share chosen_files
 * through next_file, so answers are used in the order the program opens them, whatever the kind.
 */
#include "tests/hotkeys/scripted_dialogs.h"

#include <cstdio>

ScriptedDialogs::ScriptedDialogs() : replaced_(set_dialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() { set_dialogs(replaced_); }

// The dialog is appended to asked before the hook runs, so while_shown already sees it as the last
// entry of asked.
void ScriptedDialogs::record(const AskedDialog& dialog) {
    asked.push_back(dialog);
    if (while_shown) while_shown(dialog);
}

int ScriptedDialogs::message_box(HWND owner, const std::string& text, const std::optional<std::string>& title,
                                 UINT style) {
    // Also on stderr, where a test of a program that ends can read it.
    fprintf(stderr, "message box [%s]: %s\n", title ? title->c_str() : "(default title)", text.c_str());
    fflush(stderr);
    record({AskedDialog::message_box, owner, text, title, style, {}, {}});
    if (!button_answers.empty()) {
        int answer = button_answers.front();
        button_answers.pop_front();
        return answer;
    }
    // Only the button bits under MB_TYPEMASK decide the default, so icon and default-button flags
    // don't matter: MB_YESNO gets IDNO, and anything else, e.g. MB_OKCANCEL, gets IDOK.
    return (style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}

std::optional<std::wstring> ScriptedDialogs::next_file() {
    // An empty queue answers as a cancelled dialog; a queued nullopt also cancels but uses up its
    // turn.
    if (chosen_files.empty()) return std::nullopt;
    std::optional<std::wstring> file = chosen_files.front();
    chosen_files.pop_front();
    return file;
}

std::optional<std::wstring> ScriptedDialogs::open_file(HWND owner, const std::wstring& initial_folder) {
    record({AskedDialog::open_file, owner, {}, std::nullopt, 0, {}, initial_folder});
    return next_file();
}

std::optional<std::wstring> ScriptedDialogs::open_archive(HWND owner, const std::wstring& initial_folder) {
    record({AskedDialog::open_archive, owner, {}, std::nullopt, 0, {}, initial_folder, {}});
    return next_file();
}

std::optional<std::wstring> ScriptedDialogs::save_archive(HWND owner, const std::wstring& initial_folder,
                                                          const std::wstring& proposed_name) {
    record({AskedDialog::save_archive, owner, {}, std::nullopt, 0, {}, initial_folder, proposed_name});
    return next_file();
}

std::optional<std::string> ScriptedDialogs::input_box(HWND owner, const std::string& prompt, const std::string& title,
                                                      const std::string& initial) {
    record({AskedDialog::input_box, owner, prompt, title, 0, initial, {}});
    // Same rule as the file dialogs: with nothing queued the box is cancelled.
    if (entered_texts.empty()) return std::nullopt;
    std::optional<std::string> text = entered_texts.front();
    entered_texts.pop_front();
    return text;
}
