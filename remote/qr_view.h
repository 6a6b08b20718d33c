#pragma once
// A picture box that shows a text as a QR code: black modules on white with the quiet zone a reader
// needs, as large as whole pixels per module allow, centred. Repainted when the text changes.
#include <windows.h>

#include <string>

#include "core/platform/subclass.h"
#include "core/qr/qr_code.h"

class QrView : public SubclassHandler {
public:
    explicit QrView(HWND picture_box) : subclass_(picture_box, *this) {}
    // Shows `text` (nothing at all for an empty text or one too long for a QR code).
    void set_text(const std::string& text);
    const QrCode& code() const { return code_; }

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void paint(HWND window, HDC dc) const;

    Subclass subclass_;
    QrCode code_;
};
