/*
 * Builds a skin's back buffer and shows parts of it on screen, subclasses the skinned window, and
 * keeps a released skin alive while any of its window's messages still runs. handle_message counts
 * the messages in progress. release hands the skin to itself when that count is above zero, and
 * the last message to return deletes it.
 */
#include "skin/window/window_skin.h"

#include "core/text/utf16.h"
#include "drawing/clip_children.h"

std::string utf8_window_text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One extra character for the terminating null GetWindowTextW writes; the string is then cut
    // to the count actually copied, which can be shorter than the reported length.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return to_utf8(text);
}

RECT window_area(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

void WindowSkin::new_back_buffer(SIZE size) {
    frame.back_buffer.create();
    frame.back_buffer.select(make_argb_bitmap(size.cx, size.cy));
    // Only the first buffer of a window sets "Ck_Ycjdx": later buffers leave the bitmap it named
    // in place.
    if (!GetPropW(window, skin_property::first_back_buffer_bitmap))
        SetPropW(window, skin_property::first_back_buffer_bitmap, frame.back_buffer.original_bitmap());
    SetPropW(window, skin_property::back_buffer_bitmap, frame.back_buffer.bitmap());
}

void WindowSkin::show_back_buffer(const RECT& area) const {
    // A dialog draws over its whole window, so both its DC and the clipping use window coordinates
    // there.
    const bool whole_window = style == FrameStyle::dialog;
    WindowDc dc(window, whole_window);
    drawing::clip_children(window, dc.get(), whole_window ? drawing::DcArea::whole_window : drawing::DcArea::client);
    BitBlt(dc.get(), area.left, area.top, area.right - area.left, area.bottom - area.top, frame.back_buffer.dc(),
           area.left, area.top, SRCCOPY);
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
        // The count rises on entry and falls in the destructor, even when the procedure throws. A
        // skin moved into `last` is deleted as that destructor's scope ends.
        explicit Running(WindowSkin& s) : skin(s) { ++skin.running_; }
        ~Running() {
            // The window went while this message ran, and no other of its messages runs: the skin goes.
            if (--skin.running_ == 0 && skin.self_) std::unique_ptr<WindowSkin> last = std::move(skin.self_);
        }
    } running{*this};
    // The procedure may release this skin while it runs; the positive count then keeps the skin
    // alive in self_ until this returns.
    return procedure_->handle(*this, message, wparam, lparam);
}
