#include "drawing/gdiplus_session.h"

#include "drawing/gdiplus_api.h"

namespace drawing {
namespace {

// The layer is used from the user-interface thread, but a lock keeps the count honest if a helper
// thread ever makes an object.
SRWLOCK session_lock = SRWLOCK_INIT;
ULONG_PTR session_token = 0;
bool session_started = false;
long session_users = 0;

void release_use();

// Holds one use from the first start until static destruction at process end.
struct ProcessUse {
    ~ProcessUse() { release_use(); }
};

void acquire_use() {
    AcquireSRWLockExclusive(&session_lock);
    if (!session_started && session_users == 0) {
        gp::GdiplusStartupInput input{};
        input.GdiplusVersion = 1;
        session_started = gp::GdiplusStartup(&session_token, &input, nullptr) == gp::Ok;
        ++session_users;  // the process's own use, released by ProcessUse
        static ProcessUse process_use;
    }
    ++session_users;
    ReleaseSRWLockExclusive(&session_lock);
}

void release_use() {
    AcquireSRWLockExclusive(&session_lock);
    if (--session_users == 0 && session_started) {
        gp::GdiplusShutdown(session_token);
        session_started = false;
    }
    ReleaseSRWLockExclusive(&session_lock);
}

}  // namespace

GdiplusUse::GdiplusUse() { acquire_use(); }
GdiplusUse::GdiplusUse(const GdiplusUse&) { acquire_use(); }
GdiplusUse::~GdiplusUse() { release_use(); }

bool GdiplusUse::started() {
    AcquireSRWLockShared(&session_lock);
    const bool result = session_started;
    ReleaseSRWLockShared(&session_lock);
    return result;
}

}  // namespace drawing
