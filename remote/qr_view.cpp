/*
 * The text is encoded once, when it is set, and the stored modules are painted on each WM_PAINT at
 * a size taken from the box's client area. The subclass routes the box's messages to
 * handle_message.
 */
#include "remote/qr_view.h"

#include <algorithm>

#include "core/platform/gdi_owners.h"

void QrView::set_text(const std::string& text) {
    // An empty text skips encoding and leaves an empty code, which hides the box and makes paint
    // stop after the white fill.
    code_ = text.empty() ? QrCode() : encode_qr(text, QrErrorCorrection::medium);
    if (!subclass_.installed()) return;
    // Without a code the box is not there at all: the dialog's own look shows in its place.
    ShowWindow(subclass_.window(), code_.empty() ? SW_HIDE : SW_SHOW);
    InvalidateRect(subclass_.window(), nullptr, FALSE);
}

LRESULT QrView::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // Nonzero tells Windows the background is done; paint fills the whole client area itself, so
    // the box is not erased and then painted again.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PaintScope paint(window);
        this->paint(window, paint.dc());
        return 0;
    }
    default: return Subclass::pass_on(window, message, wparam, lparam);
    }
}

void QrView::paint(HWND window, HDC dc) const {
    RECT area{};
    GetClientRect(window, &area);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (code_.empty()) return;
    // For example, a 200-pixel square box and 33 modules across (quiet zone included) give 6
    // pixels a module, and the 2 pixels left over split into a margin of 1 on each side.
    const int modules = code_.size() + 2 * kQrQuietZone;
    const int side = std::min(area.right, area.bottom);
    const int pixels = std::max(1, side / modules);  // whole pixels per module keep the edges sharp
    const int left = (area.right - pixels * modules) / 2, top = (area.bottom - pixels * modules) / 2;
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (int y = 0; y < code_.size(); ++y)
        for (int x = 0; x < code_.size(); ++x) {
            if (!code_.dark(x, y)) continue;
            const RECT module{left + (x + kQrQuietZone) * pixels, top + (y + kQrQuietZone) * pixels,
                              left + (x + kQrQuietZone + 1) * pixels, top + (y + kQrQuietZone + 1) * pixels};
            FillRect(dc, &module, black);
        }
}
