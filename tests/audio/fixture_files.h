#pragma once
// The committed audio fixtures (tests/audio/fixtures, made by tools/audio/make_fixtures.sh).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The fixtures' folder, as the test's own file functions take it (a Z: path under Wine). Defined in
// one source of its own: a path of the tree compiled into every test would keep the compiler cache
// from serving a clone in another folder.
const char* audio_fixtures_folder();

inline std::string fixture_path(const std::string& name) { return std::string(audio_fixtures_folder()) + "/" + name; }

inline std::vector<uint8_t> fixture_bytes(const std::string& name) {
    std::ifstream in(fixture_path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
