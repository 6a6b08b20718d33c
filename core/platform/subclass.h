#pragma once
// One subclassing of one window, through the common controls' subclass chain: installed by the
// constructor, removed by the destructor or when the window goes (WM_NCDESTROY), whichever comes
// first and in whatever order the window's other subclasses come and go. Each message goes straight
// to the handler given at install, which the chain hands back as the subclass's reference data:
// nothing is looked up per message.
#include <windows.h>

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

    // Hands a message to what lies below the running subclass of `window`: the next subclass or the
    // window's own procedure. Outside a message of that window (a paint asked for directly), straight
    // to the window class's procedure.
    static LRESULT pass_on(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR kind,
                                      DWORD_PTR self);

    HWND window_;
    SubclassHandler& handler_;
    UINT_PTR kind_;
    WNDPROC previous_;
};
