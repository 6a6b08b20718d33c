#include "app/command_hand_over.h"

#include <windows.h>

#include <optional>
#include <string>

#include "board/command_path.h"
#include "board/main_window.h"

namespace {

// Marks the program's command text among WM_COPYDATA messages ("LXCM").
constexpr ULONG_PTR command_copy_tag = 0x4C58434D;
// A command's text is a name and a number; anything longer is no command.
constexpr DWORD max_command_text_bytes = 64;

std::optional<Command>& start_command() {
    static std::optional<Command> command;
    return command;
}

// The running copy's side: true when the message held a command and the board took it.
bool take_handed_command(const COPYDATASTRUCT& data) {
    if (data.dwData != command_copy_tag || !data.lpData || data.cbData > max_command_text_bytes) return false;
    const std::string text(static_cast<const char*>(data.lpData), data.cbData);
    Command command;
    return parse_command_text(text, command) && post_command(command);
}

}  // namespace

OtherCopy hand_command_to_running_copy(const Command& command, const wchar_t* mark_name) {
    std::string text = command_text(command);
    return hand_over_to_running_copy(mark_name, [&text](HWND running_window) {
        // Sent, not posted: the copy's answer says it took the command. Nothing here activates it.
        COPYDATASTRUCT data{command_copy_tag, static_cast<DWORD>(text.size()), text.data()};
        DWORD_PTR taken = FALSE;
        return SendMessageTimeoutW(running_window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                   copy_answer_timeout_ms, &taken) != 0 &&
               taken == TRUE;
    });
}

void run_after_start(const Command& command) { start_command() = command; }

void run_start_command() {
    if (!start_command()) return;
    post_command(*start_command());
    start_command().reset();
}

void connect_command_hand_over(MainWindow& window) {
    window.on_message(WM_COPYDATA, [](WPARAM, LPARAM lparam, LRESULT* result) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        if (!data || !take_handed_command(*data)) return false;
        *result = TRUE;
        return true;
    });
}
