#pragma once
// A long Ogg Vorbis file made from a short one without an encoder: its audio pages again and again
// behind its headers, each copy's pages numbered on and their granule positions moved on by the
// copies before, the end-of-stream mark on the last page alone. The copies join without a gap (a
// click where one's last packet meets the next one's first), and the length the last page gives
// counts every copy.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

// Calls `write` with the long file's bytes, piece by piece, so that a file far larger than memory
// can be made: `copies` copies of the audio of `ogg`, a whole Ogg Vorbis file.
void write_long_ogg(const std::vector<uint8_t>& ogg, uint64_t copies, const std::function<void(const uint8_t*, size_t)>& write);

// The same into a file; false when it could not be written whole.
bool write_long_ogg_file(const std::filesystem::path& path, const std::vector<uint8_t>& ogg, uint64_t copies);

// The same in memory.
std::vector<uint8_t> long_ogg(const std::vector<uint8_t>& ogg, uint64_t copies);

// How many copies of `ogg`'s audio make a file of at least `bytes`.
uint64_t copies_for_bytes(const std::vector<uint8_t>& ogg, uint64_t bytes);
