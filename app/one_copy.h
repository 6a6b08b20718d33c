#pragma once
// One running copy per user session: a second start hands over to the first. The running copy owns
// the session's mutex of this name (its running mark) from its start to its end.
inline constexpr wchar_t kRunningMarkName[] = L"Local\\LanxiSoundboard.Running";

// What a start found of another copy.
enum class OtherCopy {
    none,           // no other copy runs (or the one that did has ended): this is the running copy
    handed_over,    // another copy's main window answered and is now in front: this process ends
    not_answering,  // another process owns the mark, but no main window appeared within five
                    // seconds, or the one there does not answer: this process starts anyway
};

// Before anything is made; makes no window, registers nothing and touches no file. A copy that is
// still starting gets five seconds to show its window; one that ends meanwhile leaves the mark to
// this process. Unless it hands over, this process keeps the mark until it ends. `mark_name` is the
// mutex's name (tests give names of their own); the call made again in the process that keeps the
// mark looks for that process's own window, as another start would.
OtherCopy hand_over_to_running_copy(const wchar_t* mark_name = kRunningMarkName);

// Once the main window shows: tells the user, in a notice, that another copy did not answer and this
// one started beside it. Does nothing for the other results.
void tell_of_other_copy(OtherCopy found);
