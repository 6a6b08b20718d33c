#pragma once
// Notices: what the board tells the host without stopping the show. A notice shows at once in the
// main window, fades by itself and never takes the input: every effect stays playable by mouse and
// hotkey while it shows. Failures during a show (a file that does not play, a setting that could not
// be saved) are told this way instead of in a modal message box.
#include <string>

// Shows `text` (UTF-8) as the main window's notice, replacing the one showing. Returns at once; safe
// to call before the main window exists (the text is then only remembered).
void show_notice(const std::string& text);

// The text of the last notice shown in this run (empty before the first), and how many were shown:
// what tests read.
const std::string& last_notice_text();
int notices_shown();
