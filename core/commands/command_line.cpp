/*
 * Turns the program's arguments into one CommandLineRequest. The result is --help or --version
 * alone, or one option from the options table with its number, checked through
 * parse_number_in_range. Any argument left over after that first option and its number turns the
 * whole request into an error. Error texts quote the user's text through quoted, so that control
 * characters and long input stay on one line.
 */
#include "core/commands/command_line.h"

#include <array>
#include <string_view>

#include "core/text/utf8.h"

namespace {

// What follows an option on the command line.
enum class Argument {
    none,
    slot,     // required: 1..140
    page,     // required: 1..6
    fade_ms,  // optional: 0..max_fade_all_ms
};

struct Option {
    std::string_view name;
    CommandKind kind;
    Argument argument;
};

constexpr std::string_view help_option = "--help", version_option = "--version";
// These names differ from the command text names: --stop maps to stop_effect, not to the
// transport's stop.
constexpr std::array<Option, 7> options{{
    {"--play", CommandKind::play, Argument::slot},
    {"--stop", CommandKind::stop_effect, Argument::slot},
    {"--toggle", CommandKind::toggle, Argument::slot},
    {"--stop-all", CommandKind::stop_all, Argument::none},
    {"--fade-all", CommandKind::fade_all, Argument::fade_ms},
    {"--page", CommandKind::show_page, Argument::page},
    {"--exit", CommandKind::exit, Argument::none},
}};

// A user's text quoted in an error stays one short, readable line whatever it holds.
constexpr size_t max_quoted_code_points = 40;

// Each code point, and each stray byte, counts as one shown mark; after 40 marks the rest is cut,
// so a 50-letter argument shows 40 letters and then "…".
std::string quoted(std::string_view text) {
    std::string out = "“";
    size_t i = 0, shown = 0;
    while (i < text.size()) {
        if (shown == max_quoted_code_points) {
            out += "…";
            break;
        }
        const std::optional<char32_t> code = next_code_point(text, i);
        // The stray byte is stepped over here so that the loop moves on.
        if (!code) ++i;  // a stray byte shows as one replacement mark
        // C0 and C1 controls, DEL and the Unicode line and paragraph separators become "?", since
        // each could break or disturb the single error line.
        const bool printable = code && *code >= 0x20 && *code != 0x7F && !(*code >= 0x80 && *code < 0xA0) &&
                               *code != 0x2028 && *code != 0x2029;
        if (printable) append_utf8(out, *code);
        else out += "?";
        ++shown;
    }
    return out + "”";
}

// A following "-3" is a wrong number, not another option.
bool looks_like_option(std::string_view argument) { return argument.starts_with("--"); }

// What the option's number must be, for its error line.
std::string wanted(const Option& option) {
    const std::string name(option.name);
    switch (option.argument) {
    case Argument::slot:
        return name + " 需要 " + std::to_string(first_command_slot) + " 到 " + std::to_string(last_command_slot) +
               " 之间的编号";
    case Argument::page:
        return name + " 需要 " + std::to_string(first_command_page) + " 到 " + std::to_string(last_command_page) +
               " 之间的页码";
    // The default branch covers fade_ms; wanted is called only for options that take a number.
    default: return name + " 的淡出时间须是 0 到 " + std::to_string(max_fade_all_ms) + " 之间的毫秒数";
    }
}

CommandLineRequest error(std::string text) {
    CommandLineRequest request;
    request.what = CommandLineRequest::What::error;
    request.error = std::move(text);
    return request;
}

// The option's number, at arguments[1] (the option is arguments[0]); how many arguments it took.
CommandLineRequest parse_option(const Option& option, const std::vector<std::string>& arguments, size_t& used) {
    CommandLineRequest request;
    request.what = CommandLineRequest::What::command;
    request.command.kind = option.kind;
    used = 1;
    // A following argument counts as this option's number unless it starts with "--".
    const bool has_next = arguments.size() > 1 && !looks_like_option(arguments[1]);
    // --fade-all with nothing after it is a complete command, with fade_ms left at -1 so that the
    // configured time applies.
    if (option.argument == Argument::none || (option.argument == Argument::fade_ms && !has_next)) return request;
    // A required number that is missing, as in "--play" alone or "--play --stop-all", gives the
    // error with no quoted value.
    if (!has_next) return error(wanted(option) + "，但没有给出");
    used = 2;
    int value = 0;
    const std::string& text = arguments[1];
    switch (option.argument) {
    case Argument::slot:
        if (!parse_number_in_range(text, first_command_slot, last_command_slot, value)) break;
        request.command.slot = value;
        return request;
    case Argument::page:
        if (!parse_number_in_range(text, first_command_page, last_command_page, value)) break;
        request.command.page = value;
        return request;
    default:
        if (!parse_number_in_range(text, 0, max_fade_all_ms, value)) break;
        request.command.fade_ms = value;
        return request;
    }
    // Reached only by a break from the switch, when the value is not all digits or is out of
    // range: "--page 7" quotes “7”.
    return error(wanted(option) + "，收到" + quoted(text));
}

}  // namespace

CommandLineRequest parse_command_line(const std::vector<std::string>& arguments) {
    // No arguments at all is the plain start, since What defaults to start.
    if (arguments.empty()) return {};
    const std::string& first = arguments.front();
    CommandLineRequest request;
    size_t used = 1;
    if (first == help_option) {
        request.what = CommandLineRequest::What::help;
    } else if (first == version_option) {
        request.what = CommandLineRequest::What::version;
    } else {
        const Option* option = nullptr;
        for (const Option& o : options)
            if (o.name == first) option = &o;
        if (!option) return error("不认识的选项" + quoted(first) + "（--help 列出全部选项）");
        request = parse_option(*option, arguments, used);
        if (request.what == CommandLineRequest::What::error) return request;
    }
    // Only the first leftover argument is reported: "--play 3 4 5" names “4”.
    if (used < arguments.size()) {
        const std::string& extra = arguments[used];
        // A second option gets its own message, since only one option is allowed per start.
        if (looks_like_option(extra)) return error("一次只能给一个选项，多出了" + quoted(extra));
        return error("多余的参数" + quoted(extra));
    }
    return request;
}

// The usage repeats the ranges as literal numbers (0 to 10000, 1 to 6, 1 to 140), so it has to be
// kept in step with the constants in command.h by hand.
std::string command_line_usage() {
    return "用法：LanxiSoundboard.exe [选项]\n"
           "不带选项：启动澜汐音效软件；它已在运行时，把它的窗口带到前面。\n"
           "带一个选项：把命令交给正在运行的澜汐音效软件（不抢焦点），没有在运行的就先启动它。\n"
           "  --play N          播放第 N 个按钮的音效\n"
           "  --stop N          停止第 N 个按钮的音效（带淡出）\n"
           "  --toggle N        第 N 个按钮的音效正在响就停止，否则播放\n"
           "  --stop-all        立即停止全部音效\n"
           "  --fade-all [MS]   全部音效在 MS 毫秒（0 到 10000）内淡出；不给 MS 时用设置里的时间\n"
           "  --page P          显示第 P 页（1 到 6）\n"
           "  --exit            关闭正在运行的澜汐音效软件（如同点了关闭），等它退出；没有在运行的就什么也不做\n"
           "  --version         显示版本\n"
           "  --help            显示这段说明\n"
           "N = (页 - 1) × 20 + 按钮（每页从左到右、从上到下数第几个），1 到 120；\n"
           "121 到 140 是只有快捷键的位置。选项或编号不对时退出码为 2；\n"
           "--exit 等不到它退出时退出码为 1。\n";
}
