#pragma once
// One running copy per user session: a second start hands over to the first. The running copy owns
// the session's mutex of this name (its running mark) from its start to its end.
#include <windows.h>

#include <functional>

inline constexpr wchar_t kRunningMarkName[] = L"Local\\LanxiSoundboard.Running";

// What a start found of another copy.
enum class OtherCopy {
    none,           // no other copy runs (or the one that did has ended): this is the running copy
    handed_over,    // another copy's main window answered and took the hand-over: this process ends
    not_answering,  // another process owns the mark, but no main window appeared within five
                    // seconds, or the one there does not answer: this process starts anyway
};

// A window that takes longer than this to answer is in no state to take a show over.
inline constexpr UINT copy_answer_timeout_ms = 2000;

// What a start gives the running copy's main window once it answers: true when the window took it.
using HandOver = std::function<bool(HWND running_window)>;

// The plain start's hand-over: the running window, restored when minimised, comes to the front.
bool bring_to_front(HWND running_window);

// Before anything is made; makes no window, registers nothing and touches no file. A copy that is
// still starting gets five seconds to show its window; one that ends meanwhile leaves the mark to
// this process. A window that answers but does not take `hand_over` counts as not answering. Unless
// it hands over, this process keeps the mark until it ends. `mark_name` is the mutex's name (tests
// give names of their own); the call made again in the process that keeps the mark looks for that
// process's own window, as another start would.
OtherCopy hand_over_to_running_copy(const wchar_t* mark_name = kRunningMarkName, const HandOver& hand_over = bring_to_front);

// Once the main window shows: tells the user, in a notice, that another copy did not answer and this
// one started beside it. Does nothing for the other results.
void tell_of_other_copy(OtherCopy found);
