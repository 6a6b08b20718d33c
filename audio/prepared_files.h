#pragma once
// Files opened ahead of their first play, in the background. The library keeps the decoded start of
// those whose decoders are slow to open (the codec framework's formats, Ogg Vorbis) from their
// opening, so that the first play of one starts as quickly as a WAVE file's; the others cost a look
// at their headers.
#include <string>
#include <vector>

// Returns at once: the files are opened one after another on a thread of the lowest priority.
void prepare_files(std::vector<std::wstring> paths);
