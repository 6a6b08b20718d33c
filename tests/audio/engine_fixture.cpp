#include "tests/audio/engine_fixture.h"

#include "core/platform/file_io.h"
#include "core/text/utf16.h"
#include "tests/audio/fixture_files.h"

std::wstring write_test_file(const TempDir& dir, const std::wstring& name, const std::vector<uint8_t>& bytes) {
    std::wstring path = dir.file(name);
    write_file(path, bytes);
    return path;
}

std::wstring fixture_wpath(const std::string& name) { return to_utf16(fixture_path(name)); }
