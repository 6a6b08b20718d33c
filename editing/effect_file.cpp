#include "editing/effect_file.h"

namespace {

std::string_view name_of(std::string_view path) {
    size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// Where the extension of a file name starts; the end of the name when it has none. A name that is
// only an extension (".mp3") keeps it.
size_t extension_at(std::string_view name) {
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

}  // namespace

std::string proposed_title(std::string_view file_part) {
    size_t dot = file_part.find('.');
    if (dot == std::string_view::npos) return {};
    return std::string(file_part.substr(0, dot));
}

std::string file_name(std::string_view path) { return std::string(name_of(path)); }

std::string file_title(std::string_view path) {
    std::string_view name = name_of(path);
    return std::string(name.substr(0, extension_at(name)));
}

std::string numbered_file_name(std::string_view name, int number) {
    size_t at = extension_at(name);
    return std::string(name.substr(0, at)) + " (" + std::to_string(number) + ")" + std::string(name.substr(at));
}
