#include "app/command_hand_over.h"

#include <windows.h>

#include <optional>
#include <string>

#include "board/command_path.h"
#include "board/main_window.h"
#include "core/platform/unique_handle.h"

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

// Sent, not posted: the copy's answer says it took the command. Nothing here activates it.
bool send_command(HWND running_window, const Command& command) {
    std::string text = command_text(command);
    COPYDATASTRUCT data{command_copy_tag, static_cast<DWORD>(text.size()), text.data()};
    DWORD_PTR taken = FALSE;
    return SendMessageTimeoutW(running_window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                               copy_answer_timeout_ms, &taken) != 0 &&
           taken == TRUE;
}

}  // namespace

OtherCopy hand_command_to_running_copy(const Command& command, const wchar_t* mark_name) {
    return hand_over_to_running_copy(mark_name,
                                     [&command](HWND running_window) { return send_command(running_window, command); });
}

int close_running_copy(const wchar_t* mark_name) {
    UniqueKernelHandle running_process;
    const OtherCopy found = hand_over_to_running_copy(mark_name, [&running_process](HWND running_window) {
        // Opened before it is asked, so that its end cannot be missed.
        DWORD process_id = 0;
        GetWindowThreadProcessId(running_window, &process_id);
        running_process.reset(OpenProcess(SYNCHRONIZE, FALSE, process_id));
        return send_command(running_window, Command{CommandKind::exit});
    });
    if (found == OtherCopy::none) return 0;
    if (found == OtherCopy::not_answering || !running_process) return copy_still_running_exit_code;
    const bool ended = WaitForSingleObject(running_process.get(), running_copy_exit_wait_ms) == WAIT_OBJECT_0;
    return ended ? 0 : copy_still_running_exit_code;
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
