#pragma once
// "远程控制…": turns the remote control on and off and lets the local network in, and shows where to
// reach it: this computer's address, the phone's address with the token, and a QR code of that
// address for a phone's camera.
#include <memory>
#include <string>

#include "core/forms/modal_form.h"

class QrView;

class RemoteDialog : public ModalForm {
public:
    RemoteDialog();
    ~RemoteDialog();
    // Creates the dialog, hidden, owned by `owner`, showing the settings in force.
    bool create_for(HWND owner);
    // Shows the settings in force again (after a change).
    void refresh();
    // The address a phone on the local network opens (with the token); empty while the LAN is not let in.
    std::string phone_address() const;
    const QrView* qr() const { return qr_.get(); }

private:
    std::unique_ptr<QrView> qr_;
};

// The dialog, modal over the main window until it closes.
void open_remote_dialog();
