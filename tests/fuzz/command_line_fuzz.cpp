// The command line on arbitrary arguments (the input split at NUL bytes): a command it gives is one
// its kind accepts and travels as its text unchanged; an error is one line of well-formed UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/command_line.h"
#include "core/text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    for (size_t start = 0; start < input.size();) {
        const size_t end = std::min(input.find('\0', start), input.size());
        arguments.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    const CommandLineRequest request = parse_command_line(arguments);
    switch (request.what) {
    case CommandLineRequest::What::command: {
        if (!command_is_valid(request.command)) std::abort();
        Command travelled;
        if (!parse_command_text(command_text(request.command), travelled) || !(travelled == request.command))
            std::abort();
        break;
    }
    case CommandLineRequest::What::error:
        if (request.error.empty() || !is_valid_utf8(request.error)) std::abort();
        for (char c : request.error)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();
        break;
    default:
        if (!request.error.empty()) std::abort();
        break;
    }
    return 0;
}
