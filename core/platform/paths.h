#pragma once
// Where the program's files live.
#include <optional>
#include <string>

// The directory of the program file, without a trailing separator.
std::wstring run_directory();
// The user's application-data folder (CSIDL_APPDATA), with a trailing backslash.
std::wstring application_data_folder();

// `path` made absolute and normalised ("." and ".." resolved, '/' as '\\'); as given when it cannot be.
std::wstring full_path(const std::wstring& path);
// Whether two paths name the same place, without regard to case, as Windows compares names.
bool same_path(const std::wstring& a, const std::wstring& b);
// The part of `path` below `folder` ("sub\\大雨.mp3"), both made full first; nothing when `path` does
// not lie inside `folder`.
std::optional<std::wstring> path_inside(const std::wstring& folder, const std::wstring& path);
