#pragma once
// The committed audio fixtures (tests/audio/fixtures, made by tools/audio/make_fixtures.sh).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string fixture_path(const std::string& name) { return std::string(AUDIO_FIXTURES) + "/" + name; }

inline std::vector<uint8_t> fixture_bytes(const std::string& name) {
    std::ifstream in(fixture_path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
