/*
 * Runs the thread's messages in a loop. Each pass dispatches everything waiting, checks `done`,
 * and then sleeps up to 5 ms or until new input arrives.
 */
#include "tests/common/message_pump.h"

namespace {

void dispatch_waiting_messages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

bool pump_messages_until(const std::function<bool()>& done, DWORD timeout_ms) {
    DWORD start = GetTickCount();
    for (;;) {
        dispatch_waiting_messages();
        if (done()) return true;
        // The unsigned subtraction stays correct when GetTickCount wraps. `done` is checked once
        // more at the deadline.
        if (GetTickCount() - start >= timeout_ms) return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void pump_messages_for(DWORD milliseconds) {
    pump_messages_until([] { return false; }, milliseconds);
}
