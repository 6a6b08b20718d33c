#pragma once
// Writing out the carried files that a run directory is missing.
#include <string>

// Writes the default effect store to run_directory + "/yx.edb" when no file is there.
void deploy_default_store(const std::wstring& run_directory);

// When run_directory has no "music" directory: writes the carried effect archive to
// run_directory + "\music.zip", extracts it into "music.extracting" beside it, renames the result to
// "music" when every entry is written, and deletes the archive then. A failure leaves no "music"
// (the next start tries again) and the archive in place. Returns whether "music" exists afterwards.
bool deploy_effect_archive(const std::wstring& run_directory);
