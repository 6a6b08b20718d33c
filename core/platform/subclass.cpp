#include "core/platform/subclass.h"

#include <mutex>
#include <unordered_map>
#include <vector>

// One procedure per subclassed window, however many Subclasses it has: it sits in the window's
// procedure chain directly and finds them in this process's own table. The common controls' subclass
// list reads a window property for every message and every step down the chain, and under Wine a
// property read is a round trip to the window server (a page switch sends a few messages to each of
// 40 buttons, each with two subclasses).
namespace {

struct Hub {
    WNDPROC original = nullptr;     // the window's procedure before the first Subclass
    std::vector<Subclass*> chain;   // the newest last; null where one came off while messages ran
    int running = 0;                // messages of the window being handled now
    bool destroyed = false;         // its WM_NCDESTROY came: it goes once no message runs
};

// Each window's hub is used by the window's own thread alone; the table is shared by every thread
// that has windows (a message box may run on one of its own), so finding, adding and removing lock.
std::unordered_map<HWND, Hub>& hubs() {
    static std::unordered_map<HWND, Hub> table;
    return table;
}
std::mutex& hubs_lock() {
    static std::mutex lock;
    return lock;
}

// A handler running on this thread: its window, its hub and its place in the chain.
struct Frame {
    HWND window;
    Hub* hub;
    size_t index;
};

std::vector<Frame>& frames() {
    thread_local std::vector<Frame> running;
    return running;
}

LRESULT CALLBACK hub_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

Hub* hub_of(HWND window) {
    std::lock_guard hold(hubs_lock());
    auto it = hubs().find(window);
    return it == hubs().end() ? nullptr : &it->second;
}

// Takes the window's own procedure back once no Subclass is left and no message runs.
void tidy(HWND window, Hub& hub) {
    if (hub.running > 0) return;
    if (hub.destroyed) {
        std::lock_guard hold(hubs_lock());
        hubs().erase(window);
        return;
    }
    std::erase(hub.chain, nullptr);
    if (!hub.chain.empty()) return;
    if (GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(hub_procedure)) return;  // chained over
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hub.original));
    std::lock_guard hold(hubs_lock());
    hubs().erase(window);
}

}  // namespace

// Calls the newest handler of `hub` below place `below` (the whole chain for its size), else the
// window's own procedure.
LRESULT Subclass::call_below(HWND window, void* hub_pointer, size_t below, UINT message, WPARAM wparam, LPARAM lparam) {
    Hub& hub = *static_cast<Hub*>(hub_pointer);
    size_t i = below;
    while (i > 0 && !hub.chain[i - 1]) --i;
    if (i == 0) return CallWindowProcW(hub.original, window, message, wparam, lparam);
    SubclassHandler& handler = hub.chain[i - 1]->handler_;
    frames().push_back(Frame{window, &hub, i - 1});
    ++hub.running;
    struct Leave {
        Hub& hub;
        ~Leave() {
            --hub.running;
            frames().pop_back();
        }
    } leave{hub};
    // An exception must not unwind through the system's frames.
    try {
        return handler.handle_message(window, message, wparam, lparam);
    } catch (...) {
        return call_below(window, &hub, i - 1, message, wparam, lparam);
    }
}

namespace {

LRESULT CALLBACK hub_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Hub* hub = hub_of(window);
    if (!hub) return DefWindowProcW(window, message, wparam, lparam);
    LRESULT result = 0;
    if (message == WM_NCDESTROY) {
        // Every Subclass comes off before its handler sees the message (a handler may end its own
        // Subclass then), and the window's own procedure is back.
        if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(hub_procedure))
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hub->original));
        for (Subclass* s : hub->chain)
            if (s) s->forget_window();
        result = Subclass::call_below(window, hub, hub->chain.size(), message, wparam, lparam);
        // A message of the window still running below this one finds no Subclass left.
        for (Subclass*& s : hub->chain) s = nullptr;
        hub->destroyed = true;
    } else {
        result = Subclass::call_below(window, hub, hub->chain.size(), message, wparam, lparam);
    }
    if (Hub* after = hub_of(window)) tidy(window, *after);
    return result;
}

}  // namespace

Subclass::Subclass(HWND window, SubclassHandler& handler, UINT_PTR kind)
    : window_(window), handler_(handler), kind_(kind ? kind : reinterpret_cast<UINT_PTR>(this)),
      previous_(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC))) {
    if (!window_ || !IsWindow(window_)) {
        window_ = nullptr;
        return;
    }
    Hub* hub = hub_of(window_);
    if (!hub) {
        {
            std::lock_guard hold(hubs_lock());
            hub = &hubs()[window_];
        }
        hub->original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hub_procedure)));
    }
    hub->chain.push_back(this);
}

Subclass::~Subclass() { remove(); }

void Subclass::remove() {
    if (!window_) return;
    if (Hub* hub = hub_of(window_)) {
        for (Subclass*& s : hub->chain)
            if (s == this) s = nullptr;
        tidy(window_, *hub);
    }
    window_ = nullptr;
}

Subclass* Subclass::find(HWND window, UINT_PTR kind) {
    if (Hub* hub = hub_of(window))
        for (Subclass* s : hub->chain)
            if (s && s->kind_ == kind) return s;
    return nullptr;
}

LRESULT Subclass::pass_on(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const std::vector<Frame>& running = frames();
    for (auto f = running.rbegin(); f != running.rend(); ++f)
        if (f->window == window) return call_below(window, f->hub, f->index, message, wparam, lparam);
    const Hub* hub = hub_of(window);
    const auto own = hub ? hub->original : reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC));
    return own ? CallWindowProcW(own, window, message, wparam, lparam) : DefWindowProcW(window, message, wparam, lparam);
}
