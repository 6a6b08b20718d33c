#include "core/forms/modal_form.h"

void ModalForm::run_modal(HWND owner) {
    if (!hwnd()) return;
    owner_ = owner;
    if (!close_watched_) {
        on_message(WM_CLOSE, [this](WPARAM, LPARAM, LRESULT*) {
            close();
            return true;
        });
        close_watched_ = true;
    }
    if (owner_) EnableWindow(owner_, FALSE);
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    SetFocus(hwnd());
    MSG msg;
    while (hwnd()) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    close();
}

void ModalForm::close() {
    // The owner must take input again before the form goes, or the system would activate some
    // other program's window in its place.
    if (owner_) {
        EnableWindow(owner_, TRUE);
        if (hwnd() && GetActiveWindow() == hwnd()) SetActiveWindow(owner_);
    }
    owner_ = nullptr;
    destroy();
}
