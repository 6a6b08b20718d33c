#pragma once
// Whole-file reading and writing and path tests, on UTF-16 paths.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

std::optional<std::vector<uint8_t>> read_file(const std::wstring& path);
// Up to `max_bytes` from the file's start (fewer when it is shorter); nothing when it cannot be read.
std::optional<std::vector<uint8_t>> read_file_start(const std::wstring& path, size_t max_bytes);
// Writes the bytes, replacing any file there; false when the file could not be written completely.
bool write_file(const std::wstring& path, std::span<const uint8_t> bytes);
bool file_exists(const std::wstring& path);       // a file, not a directory
bool directory_exists(const std::wstring& path);
bool delete_file(const std::wstring& path);
// Removes a folder with everything in it (links to folders elsewhere are removed, not followed).
// True when nothing is left at `path`; a file there is not removed and gives false.
bool remove_directory_tree(const std::wstring& path);
// Every file in a folder and its subfolders, as paths below it ("sub\\a.mp3"); links to folders
// elsewhere are not followed. Empty for a missing folder.
std::vector<std::wstring> files_below(const std::wstring& folder);
// Creates the folder and every missing folder above it; true when it exists afterwards.
bool make_directories(const std::wstring& folder);
