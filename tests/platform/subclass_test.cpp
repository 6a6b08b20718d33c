// Subclasses of one window come and go in any order: each sees the messages while it is installed,
// hands on what it leaves to the ones below, and none is left behind when the window goes.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/platform/subclass.h"

namespace {

// An application-range message that only own_procedure answers specially, so each handler's effect
// shows in the result.
constexpr UINT probe = WM_APP + 7;
constexpr LRESULT own_answer = 41;  // what the window's own procedure answers the probe with

// Answers the probe with own_answer and hands everything else to the default procedure.
LRESULT CALLBACK own_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == probe) return own_answer;
    return DefWindowProcW(window, message, wparam, lparam);
}

// The static lambda registers the class once, on the first call. Each call then makes a new hidden
// 50 x 50 popup of that class.
HWND make_window() {
    static const wchar_t* class_name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = own_procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SubclassTestWindow";
        RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return CreateWindowExW(0, class_name, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

// Adds one to the probe's answer on its way back up, and writes down what it saw.
struct Adder final : SubclassHandler {
    std::string name;
    // A log shared by every Adder, recording in call order which handlers saw the probe.
    std::vector<std::string>* seen;
    bool saw_destroy = false;
    Adder(std::string own_name, std::vector<std::string>* log_to) : name(std::move(own_name)), seen(log_to) {}
    // Messages other than the probe pass through unchanged. For the probe, two Adders stacked on
    // own_answer 41 yield 43.
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_NCDESTROY) saw_destroy = true;
        if (message != probe) return Subclass::pass_on(window, message, wparam, lparam);
        seen->push_back(name);
        return Subclass::pass_on(window, message, wparam, lparam) + 1;
    }
};

// Each order gets its own fresh window. After both subclasses are removed, the window's procedure
// must be its own again.
TEST(Subclass, RemovedInEitherOrderTheOthersKeepWorking) {
    for (const bool first_goes_first : {true, false}) {
        SCOPED_TRACE(first_goes_first ? "first installed goes first" : "last installed goes first");
        HWND window = make_window();
        ASSERT_TRUE(window);
        // Kept from before any subclass so the final procedure can be compared with it.
        const LONG_PTR own = GetWindowLongPtrW(window, GWLP_WNDPROC);
        std::vector<std::string> seen;
        Adder a("a", &seen), b("b", &seen);
        auto first = std::make_unique<Subclass>(window, a);
        auto second = std::make_unique<Subclass>(window, b);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(own), first->previous_procedure());
        EXPECT_EQ(own_answer + 2, SendMessageW(window, probe, 0, 0));
        EXPECT_EQ((std::vector<std::string>{"b", "a"}), seen) << "the newest runs first";

        (first_goes_first ? first : second).reset();
        seen.clear();
        EXPECT_EQ(own_answer + 1, SendMessageW(window, probe, 0, 0));
        EXPECT_EQ((std::vector<std::string>{first_goes_first ? "b" : "a"}), seen);

        (first_goes_first ? second : first).reset();
        seen.clear();
        EXPECT_EQ(own_answer, SendMessageW(window, probe, 0, 0));
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(own, GetWindowLongPtrW(window, GWLP_WNDPROC)) << "the window's own procedure is back";
        DestroyWindow(window);
    }
}

TEST(Subclass, TheWindowGoingRemovesEverySubclassAndTheirOwnersMayGoAfter) {
    HWND window = make_window();
    std::vector<std::string> seen;
    Adder a("a", &seen), b("b", &seen);
    Subclass first(window, a), second(window, b);
    DestroyWindow(window);
    EXPECT_TRUE(a.saw_destroy);
    EXPECT_TRUE(b.saw_destroy);
    EXPECT_FALSE(first.installed());
    EXPECT_FALSE(second.installed());
}

// An object that the window owns: it ends itself when the window goes.
struct OwnedByWindow final : SubclassHandler {
    // Declared before ended, so the subclass is built first and registered under kind.
    std::unique_ptr<Subclass> subclass;
    bool* ended;
    OwnedByWindow(HWND window, bool* flag) : subclass(std::make_unique<Subclass>(window, *this, kind)), ended(flag) {}
    ~OwnedByWindow() { *ended = true; }
    static constexpr UINT_PTR kind = 0x5B;
    // On WM_NCDESTROY the object deletes itself, destroying its Subclass during that message, and
    // then passes the message on through the static pass_on.
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_NCDESTROY) {
            delete this;
            return Subclass::pass_on(window, message, wparam, lparam);
        }
        return Subclass::pass_on(window, message, wparam, lparam);
    }
};

// find looks up a window's subclass by kind and returns null for a kind that is not installed.
// Destroying the window must end the object that owns the subclass.
TEST(Subclass, AKindIsFoundAgainAndMayEndItselfWithItsWindow) {
    HWND window = make_window();
    bool ended = false;
    auto* owned = new OwnedByWindow(window, &ended);
    ASSERT_EQ(owned->subclass.get(), Subclass::find(window, OwnedByWindow::kind));
    EXPECT_EQ(owned, &static_cast<OwnedByWindow&>(Subclass::find(window, OwnedByWindow::kind)->handler()));
    EXPECT_EQ(nullptr, Subclass::find(window, OwnedByWindow::kind + 1));
    DestroyWindow(window);
    EXPECT_TRUE(ended);
}

// Called outside any message the subclass is handling, pass_on goes straight to the window's own
// procedure, skipping the installed Adder.
TEST(Subclass, PassedOnOutsideAMessageTheWindowsOwnProcedureAnswers) {
    HWND window = make_window();
    std::vector<std::string> seen;
    Adder a("a", &seen);
    Subclass subclass(window, a);
    EXPECT_EQ(own_answer, Subclass::pass_on(window, probe, 0, 0));
    EXPECT_TRUE(seen.empty());
    DestroyWindow(window);
}

}  // namespace
