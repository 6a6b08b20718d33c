#include "editing/effect_file.h"

std::string effect_file_part(std::string_view path) {
    static constexpr std::string_view marker = "music\\";
    size_t at = path.rfind(marker);
    if (at == std::string_view::npos) return {};
    return std::string(path.substr(at + marker.size()));
}

std::string proposed_title(std::string_view file_part) {
    size_t dot = file_part.find('.');
    if (dot == std::string_view::npos) return {};
    return std::string(file_part.substr(0, dot));
}
