#pragma once
// Files opened ahead of their first play, in the background. The library keeps the decoded start of
// a file whose decoder is slow to open (the codec framework's formats, Ogg Vorbis) from its opening,
// so that the first play of one starts as quickly as a WAVE file's. Files that open at once (WAVE,
// AIFF, MP3) cost only a look at their first bytes.
#include <string>
#include <vector>

// Returns at once: the files are looked at one after another on a thread of the lowest priority.
void prepare_files(std::vector<std::wstring> paths);

// Drops the files not yet looked at and returns once the one being opened, if any, is closed; later
// requests are ignored. Called before the library is freed at the end: a file still opening through
// the codec framework would crash the process's exit.
void stop_preparing_files();
