#pragma once
// Files opened ahead of their first play, in the background. The library keeps the decoded start of
// a file whose decoder is slow to open (the codec framework's formats, Ogg Vorbis) from its opening,
// so that the first play of one starts as quickly as a WAVE file's. Files that open at once (WAVE,
// AIFF, MP3) cost only a look at their first bytes.
#include <string>
#include <vector>

// Returns at once: the files are looked at one after another on a thread of the lowest priority.
void prepare_files(std::vector<std::wstring> paths);
