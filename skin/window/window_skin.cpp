#include "skin/window/window_skin.h"

#include "core/text/utf16.h"

std::string utf8_window_text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return to_utf8(text);
}

RECT window_area(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

void WindowSkin::install() {
    subclass_ = std::make_unique<Subclass>(window, *this);
    previous_procedure = subclass_->previous_procedure();
}

void WindowSkin::release(std::unique_ptr<WindowSkin> owner) {
    released_ = true;
    // A message still running (the close that destroyed the window) returns through this skin.
    if (running_ > 0) self_ = std::move(owner);
}

LRESULT WindowSkin::handle_message(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    struct Running {
        WindowSkin& skin;
        explicit Running(WindowSkin& s) : skin(s) { ++skin.running_; }
        ~Running() {
            // The window went while this message ran, and no other of its messages runs: the skin goes.
            if (--skin.running_ == 0 && skin.self_) std::unique_ptr<WindowSkin> last = std::move(skin.self_);
        }
    } running{*this};
    return procedure_->handle(*this, message, wparam, lparam);
}
