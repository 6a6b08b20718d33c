/*
 * Provides the system-backed Dialogs and the global switch between it and an installed
 * replacement. dialogs() returns the replacement when one is set, and otherwise a static
 * SystemDialogs that forwards to MessageBoxExW and the program's own file and input dialogs. The
 * archive dialogs have a default in the base class, so a replacement may leave them as the
 * system's.
 */
#include "core/forms/dialogs.h"

#include "core/forms/input_box.h"
#include "core/forms/open_file_dialog.h"
#include "core/text/utf16.h"

namespace {

class SystemDialogs : public Dialogs {
public:
    int message_box(HWND owner, const std::string& text, const std::optional<std::string>& title,
                    UINT style) override {
        std::wstring caption = title ? to_utf16(*title) : std::wstring();
        // caption lives until the call returns; without a title a null pointer makes the system
        // show its default caption.
        return MessageBoxExW(owner, to_utf16(text).c_str(), title ? caption.c_str() : nullptr, style, 0);
    }
    std::optional<std::wstring> open_file(HWND owner, const std::wstring& initial_folder) override {
        return open_file_dialog(owner, initial_folder);
    }
    std::optional<std::string> input_box(HWND owner, const std::string& prompt, const std::string& title,
                                         const std::string& initial) override {
        return ::input_box(owner, prompt, title, initial);
    }
};

SystemDialogs system_dialogs;
Dialogs* installed = nullptr;

}  // namespace

std::optional<std::wstring> Dialogs::open_archive(HWND owner, const std::wstring& initial_folder) {
    return open_archive_dialog(owner, initial_folder);
}

std::optional<std::wstring> Dialogs::save_archive(HWND owner, const std::wstring& initial_folder,
                                                  const std::wstring& proposed_name) {
    return save_archive_dialog(owner, initial_folder, proposed_name);
}

Dialogs& dialogs() { return installed ? *installed : system_dialogs; }

// Ownership is not taken: the caller keeps the replacement alive while it is installed and puts
// the returned one back afterwards.
Dialogs* set_dialogs(Dialogs* replacement) {
    Dialogs* previous = installed;
    installed = replacement;
    return previous;
}
