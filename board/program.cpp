/*
 * Holds the run's single Program, made on first use, and builds effect file paths.
 */
#include "board/program.h"

#include "core/text/utf16.h"

Program& program() {
    static Program the_program;
    return the_program;
}

std::wstring music_path(const std::wstring& run_directory, const std::string& file_part) {
    return run_directory + L"\\music\\" + to_utf16(file_part);
}
