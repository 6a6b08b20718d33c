#include "app/command_line_start.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program_version.h"
#include "core/platform/unique_handle.h"
#include "core/text/utf16.h"

namespace {

struct LocalMemoryFree {
    void operator()(void* memory) const { LocalFree(memory); }
};

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

bool write_bytes(HANDLE file, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(bytes.size() - done);
        if (!WriteFile(file, bytes.data() + done, piece, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

bool write_console(HANDLE console, const std::string& text) {
    const std::wstring wide = to_utf16(text);
    DWORD written = 0;
    return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}

// A program of the GUI subsystem has no console of its own: a redirected stream is inherited as a
// handle (written as UTF-8), a console is the parent's, which it attaches to for the one write.
void write_out(DWORD stream, const std::string& text) {
    const HANDLE inherited = GetStdHandle(stream);
    // A console handle is usable only while this process is attached to its console: one that
    // does not take the text is left for the parent's console.
    if (inherited && inherited != INVALID_HANDLE_VALUE &&
        (is_console(inherited) ? write_console(inherited, text) : write_bytes(inherited, text)))
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    UniqueFile console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    // The parent's prompt is already shown: the text starts on a line of its own.
    if (console) write_console(console.get(), "\n" + text);
    console.reset();
    FreeConsole();
}

}  // namespace

CommandLineRequest read_command_line() {
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalMemoryFree> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!arguments) return {};
    std::vector<std::string> utf8;
    for (int i = 1; i < count; ++i) utf8.push_back(to_utf8(arguments.get()[i]));
    return parse_command_line(utf8);
}

int answer_on_console(const CommandLineRequest& request) {
    if (request.what == CommandLineRequest::What::help) {
        write_out(STD_OUTPUT_HANDLE, command_line_usage());
        return help_exit_code;
    }
    if (request.what == CommandLineRequest::What::version) {
        write_out(STD_OUTPUT_HANDLE, program_version_line() + "\n");
        return version_exit_code;
    }
    write_out(STD_ERROR_HANDLE, request.error + "\n");
    return bad_command_line_exit_code;
}
