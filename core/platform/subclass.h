#pragma once
// One subclassing of one window: installed by the constructor, removed by the destructor or when the
// window goes (WM_NCDESTROY), whichever comes first and in whatever order the window's other
// Subclasses come and go. Each message goes straight to the handler given at install; no window
// property is read for it (see subclass.cpp).
#include <windows.h>

#include <cstddef>

class SubclassHandler {
public:
    // Answers a message of `window`; what it does not answer it hands on with Subclass::pass_on.
    // The handler sees the window's WM_NCDESTROY after its subclass has been removed.
    virtual LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) = 0;

protected:
    ~SubclassHandler() = default;
};

class Subclass {
public:
    // `kind` tells apart subclasses that must exist at most once per window (found again by `find`);
    // by default each Subclass is its own kind.
    Subclass(HWND window, SubclassHandler& handler, UINT_PTR kind = 0);
    ~Subclass();
    Subclass(const Subclass&) = delete;
    Subclass& operator=(const Subclass&) = delete;

    // Ends the subclassing now, when the window still has it.
    void remove();
    bool installed() const { return window_ != nullptr; }
    HWND window() const { return window_; }
    SubclassHandler& handler() const { return handler_; }
    // The window's procedure as it was just before the install (what the skins publish as the
    // window's previous procedure).
    WNDPROC previous_procedure() const { return previous_; }

    // The installed subclass of `kind` on `window`, or null.
    static Subclass* find(HWND window, UINT_PTR kind);

    // Hands a message to what lies below the running Subclass of `window`: the next one or the
    // window's own procedure. Outside a message of that window (a paint asked for directly), straight
    // to the window's own procedure.
    static LRESULT pass_on(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    // The subclass machinery's own: the window went, the Subclass is off; and one step down a chain.
    void forget_window() { window_ = nullptr; }
    static LRESULT call_below(HWND window, void* hub, size_t below, UINT message, WPARAM wparam, LPARAM lparam);

private:

    HWND window_;
    SubclassHandler& handler_;
    UINT_PTR kind_;
    WNDPROC previous_;
};
