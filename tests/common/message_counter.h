#pragma once
// Counts the messages a window is sent or dispatched, as a test watches what reaches it: a
// subclass on top of whatever the window has, taken off again when the counter goes.
#include <windows.h>
#include <commctrl.h>

#include <functional>

class MessageCounter {
public:
    using Match = std::function<bool(UINT message, WPARAM wparam, LPARAM lparam)>;

    MessageCounter(HWND window, Match match) : window_(window), match_(std::move(match)) {
        SetWindowSubclass(window_, procedure, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
    }
    // Counts `message` with any parameters, or only with `wparam` when one is given.
    MessageCounter(HWND window, UINT message)
        : MessageCounter(window, [message](UINT m, WPARAM, LPARAM) { return m == message; }) {}
    MessageCounter(HWND window, UINT message, WPARAM wparam)
        : MessageCounter(window, [message, wparam](UINT m, WPARAM w, LPARAM) { return m == message && w == wparam; }) {}
    ~MessageCounter() {
        if (IsWindow(window_)) RemoveWindowSubclass(window_, procedure, reinterpret_cast<UINT_PTR>(this));
    }
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;

    int count() const { return count_; }
    void reset() { count_ = 0; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                      DWORD_PTR self) {
        auto* counter = reinterpret_cast<MessageCounter*>(self);
        if (counter->match_(message, wparam, lparam)) ++counter->count_;
        if (message == WM_NCDESTROY) RemoveWindowSubclass(window, procedure, id);
        return DefSubclassProc(window, message, wparam, lparam);
    }

    HWND window_;
    Match match_;
    int count_ = 0;
};
