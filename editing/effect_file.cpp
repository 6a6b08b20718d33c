#include "editing/effect_file.h"

std::string proposed_title(std::string_view file_part) {
    size_t dot = file_part.find('.');
    if (dot == std::string_view::npos) return {};
    return std::string(file_part.substr(0, dot));
}
