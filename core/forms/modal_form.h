#pragma once
// A second window shown modally over its owner: the owner takes no input until the form closes.
#include "core/forms/form.h"

class ModalForm : public Form {
public:
    // Shows the created form over `owner` and runs the messages until the form has closed. A quit
    // request met meanwhile ends the wait and is passed on to the outer message loop.
    void run_modal(HWND owner);
    // Gives the owner its input back and destroys the form; closing the window does the same.
    void close();

private:
    HWND owner_ = nullptr;
    bool close_watched_ = false;
};
