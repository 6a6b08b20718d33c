#include "core/platform/subclass.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

// The windows whose subclass procedure is running on this thread, innermost last.
std::vector<HWND>& windows_in_message() {
    thread_local std::vector<HWND> windows;
    return windows;
}

// GetWindowSubclass, which the import library lacks: from comctl32 by name, else by its ordinal.
using GetSubclass = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR*);
GetSubclass get_window_subclass() {
    static const GetSubclass found = [] {
        constexpr WORD get_window_subclass_ordinal = 411;
        HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
        if (!comctl) return GetSubclass{};
        FARPROC named = GetProcAddress(comctl, "GetWindowSubclass");
        if (!named) named = GetProcAddress(comctl, MAKEINTRESOURCEA(get_window_subclass_ordinal));
        return reinterpret_cast<GetSubclass>(reinterpret_cast<void*>(named));
    }();
    return found;
}

struct InMessage {
    explicit InMessage(HWND window) { windows_in_message().push_back(window); }
    ~InMessage() { windows_in_message().pop_back(); }
    InMessage(const InMessage&) = delete;
    InMessage& operator=(const InMessage&) = delete;
};

}  // namespace

Subclass::Subclass(HWND window, SubclassHandler& handler, UINT_PTR kind)
    : window_(window), handler_(handler), kind_(kind ? kind : reinterpret_cast<UINT_PTR>(this)),
      previous_(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC))) {
    if (!window_ || !SetWindowSubclass(window_, procedure, kind_, reinterpret_cast<DWORD_PTR>(this))) window_ = nullptr;
}

Subclass::~Subclass() { remove(); }

void Subclass::remove() {
    if (window_ && IsWindow(window_)) RemoveWindowSubclass(window_, procedure, kind_);
    window_ = nullptr;
}

Subclass* Subclass::find(HWND window, UINT_PTR kind) {
    DWORD_PTR self = 0;
    const GetSubclass get = get_window_subclass();
    return get && get(window, procedure, kind, &self) ? reinterpret_cast<Subclass*>(self) : nullptr;
}

LRESULT Subclass::pass_on(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const std::vector<HWND>& running = windows_in_message();
    if (std::find(running.rbegin(), running.rend(), window) != running.rend())
        return DefSubclassProc(window, message, wparam, lparam);
    const auto own = reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC));
    return own ? CallWindowProcW(own, window, message, wparam, lparam) : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK Subclass::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR kind,
                                     DWORD_PTR self) {
    auto* subclass = reinterpret_cast<Subclass*>(self);
    SubclassHandler& handler = subclass->handler_;
    if (message == WM_NCDESTROY) {
        // Removed before the handler runs: the handler may end this Subclass, and nothing reaches it after.
        RemoveWindowSubclass(window, procedure, kind);
        subclass->window_ = nullptr;
    }
    InMessage in_message(window);
    // An exception must not unwind through the system's frames.
    try {
        return handler.handle_message(window, message, wparam, lparam);
    } catch (...) {
        return DefSubclassProc(window, message, wparam, lparam);
    }
}
