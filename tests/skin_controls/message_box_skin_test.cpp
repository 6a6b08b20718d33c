// The program's message boxes in the skin: the hook that hands a box to the skin and goes away again,
// the answers through the skinned box, the drawn close button, the fade-in, the hit zones, the frame
// and the release of the box's record.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "board/message_box.h"
#include "core/forms/dialogs.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/live_objects.h"
#include "core/text/utf16.h"
#include "drawing/bitmap.h"
#include "drawing/graphics.h"
#include "drawing/string_format.h"
#include "skin/controls/control_pass.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/dialog_skin.h"
#include "skin/controls/message_box_hook.h"
#include "skin/controls/statics.h"
#include "skin/window/background_snapshot.h"
#include "tests/common/dialog_driver.h"
#include "tests/common/message_pump.h"
#include "tests/skin/skin_fixture.h"

namespace {

constexpr UINT ok_only = MB_OK;
constexpr UINT yes_no = MB_YESNO;
constexpr wchar_t box_title[] = L"提示";

class MessageBoxSkinTest : public SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        control_skins::install_control_skins();
        const auto background = carried_file(IDR_BACKGROUND_JPEG);
        ThemeOptions theme;
        theme.picture.assign(background.begin(), background.end());
        theme.picture_mode = picture_stretched;
        engine->set_theme(theme);
        engine->set_control_options(true, 0);
        AttachOptions options;
        options.resizable = false;
        open_window(400, 300, 0, options);
    }

    // Shows a box through the program's call; `step` acts on it once it is up (returning true when
    // done). Returns what the call returns.
    int show_box(UINT style, const std::function<bool(HWND)>& step, const char* text = "请确定是否删除？") {
        // The program's call does not return until the box is answered, so the driver is armed
        // first. Its callback reports not done while no window of the dialog class titled
        // box_title exists on this thread. Once the box exists, the callback reports whatever
        // `step` reports.
        drive_modal_loop([step] {
            HWND box = find_thread_window(L"#32770", box_title);
            return box && step(box);
        });
        return show_message_box(hwnd(), text, "提示", style);
    }

    // Returns false when the box has no such button, so a step built on it reports not done. The
    // click is posted rather than sent, so it is handled by the box's own message loop after the
    // callback has returned.
    static bool press(HWND box, int button_id) {
        HWND button = GetDlgItem(box, button_id);
        if (!button) return false;
        PostMessageW(button, BM_CLICK, 0, 0);
        return true;
    }

    // A dialog of the system's class made directly, with an OK button and a line of text; skinned
    // by the test. Nothing runs its timers until the test pumps.
    HWND make_dialog(int width = 260, int height = 150) {
        // No WS_VISIBLE is given, so the dialog starts hidden. It is owned by the fixture's
        // window.
        HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", box_title, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                      200, 200, width, height, hwnd(), nullptr, nullptr, nullptr);
        CreateWindowExW(0, L"Static", L"添加成功", WS_CHILD | WS_VISIBLE, 20, 20, 120, 20, dialog, nullptr, nullptr,
                        nullptr);
        // The button gets IDOK as its control id, so GetDlgItem(dialog, IDOK) and the skin's
        // command handling find it as a real box's OK button.
        CreateWindowExW(0, L"BUTTON", L"确定", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 90, 70, 75, 25, dialog,
                        reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
        return dialog;
    }

    static BYTE alpha_of(HWND window) {
        BYTE alpha = 0;
        DWORD flags = 0;
        // If the call fails, or the window is not layered, `alpha` keeps its initial 0, which the
        // fade test reads as "not yet visible".
        GetLayeredWindowAttributes(window, nullptr, &alpha, &flags);
        return alpha;
    }

    static RECT window_rect(HWND window) {
        RECT r;
        // The rectangle is in screen coordinates. The hit-test and mouse messages below add their
        // offsets to it.
        GetWindowRect(window, &r);
        return r;
    }
};

TEST_F(MessageBoxSkinTest, BoxShownThroughTheProgramIsSkinnedAndTheHookGoesWhenItActivates) {
    bool checked = false;
    // A record index of 0 means "no record", as the release test checks. Comparing the table size
    // after the call checks that the box's record was freed when the box went away.
    const int tables_before = static_cast<int>(window_skin_table().size());
    show_box(ok_only, [&](HWND box) {
        const int index = find_window_record(box);
        EXPECT_GT(index, 0);
        EXPECT_EQ(window_index_of(box), index);
        EXPECT_NE(GetPropW(box, L"Hw_hProc"), nullptr);
        EXPECT_TRUE(GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_LAYERED);
        // The hook is already gone while the box is still up, so it must have removed itself when
        // the box appeared rather than when the call returned.
        EXPECT_FALSE(control_skins::message_box_hook_installed());
        // Its button and its text are skinned: the button is drawn by the skin.
        HWND ok = GetDlgItem(box, IDOK);
        EXPECT_NE(control_skins::find_skin(ok), nullptr);
        // Masking with BS_TYPEMASK isolates the button type. The skin turns the push button into
        // an owner-drawn one so it can paint it.
        EXPECT_EQ(GetWindowLongPtrW(ok, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
        EXPECT_FALSE(window_record(index)->controls.statics.empty());
        checked = true;
        return press(box, IDOK);
    });
    // Guards against the step never running, which would make every expectation inside it vacuous.
    EXPECT_TRUE(checked);
    EXPECT_FALSE(control_skins::message_box_hook_installed());
    EXPECT_EQ(static_cast<int>(window_skin_table().size()), tables_before);
}

// Every character of a message shows: the text, laid out in the skin's face, fits its label whole
// (nothing past the edge at a wrap, nothing below the bottom), and the buttons stand below it.
TEST_F(MessageBoxSkinTest, EveryCharacterOfAMessageFitsItsLabel) {
    // Each text wraps at least once, and the last one carries a long unbroken file name, so wrap
    // points fall at varied positions in the label.
    const char* texts[] = {
        "恢复后，当前的音效板将被备份中的音效板取代。是否继续？",
        "此文件不是完整的音效板备份，音效板没有改动：trunc.zip",
        "无法播放此音效文件：bad_random.mp3",
        "音效板已备份到：一个名字非常非常长的备份文件_2026年12月14日_晚间演出_第二场.zip",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        bool checked = false;
        show_box(yes_no, [&](HWND box) {
            // Until the skin has recorded the box, its labels may not be skinned yet, so the step
            // waits.
            if (!find_window_record(box)) return false;
            HWND yes = GetDlgItem(box, IDYES);
            for (HWND label = FindWindowExW(box, nullptr, L"Static", nullptr); label;
                 label = FindWindowExW(box, label, L"Static", nullptr)) {
                const std::string shown = utf8_window_text(label);
                const auto* skin = control_skins::find_skin<control_skins::StaticSkin>(label);
                // Static children with no text, or with no StaticSkin attached, have nothing to
                // measure.
                if (shown.empty() || !skin) continue;
                RECT area;
                GetClientRect(label, &area);
                // The 1×1 bitmap only supplies a Graphics object for measuring; nothing is drawn
                // into it.
                drawing::Bitmap probe(1, 1);
                drawing::Graphics g(probe);
                const drawing::TextFont face{skin->font.face, static_cast<float>(skin->font.size), skin->font.style};
                const drawing::Font font(shown, face, gp::UnitPixel);
                // measure_string reports how many UTF-16 units fit in the label's client area. The
                // count is compared with the UTF-16 length of the text, not its UTF-8 byte count.
                int fitted = 0;
                const gp::RectF used = g.measure_string(shown, font, gp::RectF(0, 0, static_cast<float>(area.right),
                                                                              static_cast<float>(area.bottom)),
                                                        drawing::StringFormat(), &fitted);
                EXPECT_EQ(static_cast<int>(to_utf16(shown).size()), fitted);
                EXPECT_LE(used.Height, static_cast<float>(area.bottom));
                // The Yes button's top edge must sit no higher than the bottom of the measured
                // text. It is compared in screen coordinates against the label's top plus the
                // measured height.
                EXPECT_GE(window_rect(yes).top, window_rect(label).top + static_cast<int>(used.Height));
                EXPECT_LE(window_rect(yes).bottom, window_rect(box).bottom);
                checked = true;
            }
            return press(box, IDYES);
        }, text);
        EXPECT_TRUE(checked);
    }
}

// The question that wraps after "是否继": its second line shows "续？", not only "？" (the first
// line's last character cut off at the label's edge).
TEST_F(MessageBoxSkinTest, ACharacterAtTheWrapIsDrawnOnTheNextLine) {
    int last_line_ink = 0;
    show_box(yes_no, [&](HWND box) {
        HWND label = nullptr;
        // The last Static with text wins, skipping the empty icon label.
        for (HWND s = FindWindowExW(box, nullptr, L"Static", nullptr); s; s = FindWindowExW(box, s, L"Static", nullptr))
            if (!utf8_window_text(s).empty()) label = s;
        if (!label || !find_window_record(box)) return false;
        // Pending messages run first, then the label is painted directly, so the pixels read below
        // come from the skin's paint.
        pump_messages_for(300);
        control_skins::paint_static(label);
        RECT area;
        GetClientRect(label, &area);
        HDC dc = GetDC(label);
        // The rows that hold ink (black text), from the bottom up to the gap above the last line.
        auto ink_in_row = [&](int y, int& left, int& right) {
            bool any = false;
            for (int x = 0; x < area.right; ++x)
                if (brightness(GetPixel(dc, x, y)) < 150) {
                    left = any ? std::min(left, x) : x;
                    right = std::max(right, x);
                    any = true;
                }
            return any;
        };
        int y = area.bottom - 1, left = 0, right = 0;
        while (y > 0 && !ink_in_row(y, left, right)) --y;
        int line_left = area.right, line_right = 0;
        // Keeps climbing through inked rows while widening the line's extent. The scan stops at
        // the first blank row, the gap above the last line.
        while (y > 0 && ink_in_row(y, left, right)) {
            line_left = std::min(line_left, left);
            line_right = std::max(line_right, right);
            --y;
        }
        ReleaseDC(label, dc);
        // For example, ink spanning x=2..26 gives 24, which passes the bound below. A lone "？"
        // would stay under 12.
        last_line_ink = line_right - line_left;
        return press(box, IDYES);
    }, "恢复后，当前的音效板将被备份中的音效板取代。是否继续？");
    // Two 12-pixel characters take more than 18 pixels; one alone fewer than 12.
    EXPECT_GT(last_line_ink, 18);
}

TEST_F(MessageBoxSkinTest, AnswersComeBackAsThePressedButtonsCodeMinusOne) {
    struct Case {
        UINT style;
        int button;
        int answer;
    };
    // The program's call returns the pressed button's id minus one: IDOK 1 gives 0, IDYES 6 gives
    // 5, IDNO 7 gives 6.
    for (const Case c : {Case{ok_only, IDOK, 0}, Case{yes_no, IDYES, 5}, Case{yes_no, IDNO, 6}}) {
        EXPECT_EQ(show_box(c.style, [&](HWND box) { return find_window_record(box) && press(box, c.button); }), c.answer)
            << "button " << c.button;
    }
}

TEST_F(MessageBoxSkinTest, EnterPressesTheFocusedButtonAsOnAPlainBox) {
    auto enter_on = [](int button_id) {
        return [button_id](HWND box) {
            HWND button = GetDlgItem(box, button_id);
            if (!find_window_record(box) || !button) return false;
            // WM_NEXTDLGCTL with lParam TRUE treats wParam as the control to focus. This makes the
            // chosen button the focused one before Enter arrives.
            SendMessageW(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
            PostMessageW(button, WM_KEYDOWN, VK_RETURN, 0);
            PostMessageW(button, WM_KEYUP, VK_RETURN, 0);
            return true;
        };
    };
    // With focus moved there, Enter answers with the focused button and not the default one, so
    // Yes and No give different codes.
    EXPECT_EQ(show_box(yes_no, enter_on(IDYES)), IDYES - 1);
    EXPECT_EQ(show_box(yes_no, enter_on(IDNO)), IDNO - 1);
    EXPECT_EQ(show_box(ok_only, enter_on(IDOK)), IDOK - 1);
}

TEST_F(MessageBoxSkinTest, TheDrawnCloseButtonClosesTheBoxAsItsOwnCloseCommandDoes) {
    // `close` acts on the box once; a box still up half a second later ignored it and is answered
    // with its last button, so that the test goes on.
    struct Closing {
        int answer;
        bool closed;
    };
    // Returns the call's answer and whether the box closed on its own after `close` ran once.
    auto closing = [](const std::function<int()>& open, const std::function<void(HWND)>& close) {
        bool acted = false, closed = true;
        int ticks = 0;
        drive_modal_loop([&] {
            HWND box = find_thread_window(L"#32770", box_title);
            // After acting, a vanished box means it closed, which ends the wait. Before acting,
            // the step just waits for the box.
            if (!box) return acted;
            if (!acted) {
                close(box);
                acted = true;
            } else if (++ticks > 50) {
                closed = false;
                press(box, GetDlgItem(box, IDNO) ? IDNO : IDOK);
                return true;
            }
            return false;
        });
        const int answer = open();
        return Closing{answer, closed};
    };
    auto drawn_close = [](HWND box) {
        const RECT r = window_rect(box);
        // The point is 20 pixels in from the right edge and 10 down from the top, inside the close
        // zone that HitZonesOfTheFrame maps out.
        const LPARAM point = MAKELPARAM(r.right - 20, r.top + 10);
        EXPECT_EQ(SendMessageW(box, WM_NCHITTEST, 0, point), HTCLOSE);
        // The button-down is sent so it is handled now. The button-up is posted, so it arrives
        // through the box's modal loop like a real release.
        SendMessageW(box, WM_NCLBUTTONDOWN, HTCLOSE, point);
        PostMessageW(box, WM_NCLBUTTONUP, HTCLOSE, point);
    };
    auto close_command = [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); };
    for (const UINT style : {ok_only, yes_no}) {
        const Closing skinned =
            closing([&] { return show_message_box(hwnd(), "请确定是否删除？", "提示", style); }, drawn_close);
        const Closing plain =
            closing([&] { return MessageBoxExW(hwnd(), L"请确定是否删除？", box_title, style, 0) - 1; }, close_command);
        EXPECT_EQ(skinned.answer, plain.answer) << "style " << style;
        EXPECT_EQ(skinned.closed, plain.closed) << "style " << style;
        // A closed question is never taken for a Yes.
        EXPECT_NE(skinned.answer, IDYES - 1);
        std::printf("style %u: the drawn close %s the box, answer %d\n", style, skinned.closed ? "closed" : "did not close",
                    skinned.answer);
    }
}

TEST_F(MessageBoxSkinTest, BoxesShownOtherwiseStayPlainAndTheHookNeverOutlivesTheCall) {
    // A box that never appears (the call fails, or a test answers it) leaves no hook behind.
    class Answering : public Dialogs {
        // Answers every box with IDOK without showing anything, so no box window ever appears for
        // the hook to meet.
        int message_box(HWND, const std::string&, const std::optional<std::string>&, UINT) override { return IDOK; }
        std::optional<std::wstring> open_file(HWND, const std::wstring&) override { return std::nullopt; }
        std::optional<std::string> input_box(HWND, const std::string&, const std::string&, const std::string&) override {
            return std::nullopt;
        }
    } answering;
    // set_dialogs returns the previous implementation, which is put back right after the call.
    Dialogs* system = set_dialogs(&answering);
    // IDOK from the replacement comes back as IDOK minus one, which is 0.
    EXPECT_EQ(show_message_box(hwnd(), "添加成功", std::nullopt, ok_only), 0);
    set_dialogs(system);
    EXPECT_FALSE(control_skins::message_box_hook_installed());

    bool plain_box = false;
    drive_modal_loop([&] {
        HWND box = find_thread_window(L"#32770", box_title);
        if (!box) return false;
        // A plain box has neither a skin record nor the skin's Hw_hProc property.
        plain_box = !find_window_record(box) && !GetPropW(box, L"Hw_hProc");
        return press(box, IDOK);
    });
    MessageBoxExW(hwnd(), L"添加成功", box_title, ok_only, 0);
    EXPECT_TRUE(plain_box);

    bool plain_file_dialog = false;
    drive_modal_loop([&] {
        // A null title matches any dialog-class window of this thread, so the file dialog is found
        // whatever its caption.
        HWND box = find_thread_window(L"#32770", nullptr);
        if (!box) return false;
        plain_file_dialog = !find_window_record(box) && !GetPropW(box, L"Hw_hProc");
        // Cancelling makes open_file return an empty optional, which tests false below.
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    EXPECT_FALSE(dialogs().open_file(hwnd(), L"C:\\"));
    EXPECT_TRUE(plain_file_dialog);
}

TEST_F(MessageBoxSkinTest, TheBoxFadesInOnItsOwnTimerInFiveStepsToAlpha250) {
    HWND dialog = make_dialog();
    control_skins::skin_dialog(dialog);
    // skin_dialog leaves the dialog fully transparent until the fade timer runs.
    EXPECT_EQ(alpha_of(dialog), 0);
    std::vector<int> seen;
    for (int i = 0; i < control_skins::dialog_fade_steps + 2; ++i) {
        // The timer message is sent directly because nothing pumps this dialog's timers. Each send
        // is one fade step.
        SendMessageW(dialog, WM_TIMER, control_skins::dialog_fade_timer_id, 0);
        seen.push_back(alpha_of(dialog));
    }
    // Alpha rises by 50 a step to 250. The two extra ticks show it then holds instead of
    // overflowing past 255.
    EXPECT_EQ(seen, (std::vector<int>{50, 100, 150, 200, 250, 250, 250}));
    DestroyWindow(dialog);

    // A box shown for real ends visible by itself.
    int final_alpha = -1;
    show_box(ok_only, [&](HWND box) {
        // Waits until the real box's own timer has finished the fade.
        if (alpha_of(box) != control_skins::dialog_final_alpha) return false;
        final_alpha = alpha_of(box);
        return press(box, IDOK);
    });
    EXPECT_EQ(final_alpha, control_skins::dialog_final_alpha);
}

TEST_F(MessageBoxSkinTest, HitZonesOfTheFrame) {
    HWND dialog = make_dialog(260, 150);
    control_skins::skin_dialog(dialog);
    const RECT r = window_rect(dialog);
    const int w = r.right - r.left;
    struct Case {
        int x, y;
        LRESULT code;
    };
    // In window coordinates the close zone spans x from w-35 to w-20 and y from 4 to 20. A pixel
    // beyond that on any side is caption. The caption band ends at y=25, and y=26 is client.
    for (const Case c : {Case{w - 20, 10, HTCLOSE}, Case{w - 35, 4, HTCLOSE}, Case{w - 20, 20, HTCLOSE},
                         Case{w - 3, 10, HTCAPTION}, Case{w - 20, 3, HTCAPTION}, Case{w - 20, 21, HTCAPTION},
                         Case{w - 36, 10, HTCAPTION}, Case{10, 10, HTCAPTION}, Case{10, 25, HTCAPTION},
                         Case{10, 26, HTCLIENT}, Case{w - 20, 100, HTCLIENT}}) {
        EXPECT_EQ(SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(r.left + c.x, r.top + c.y)), c.code)
            << "at " << c.x << ", " << c.y;
    }
    DestroyWindow(dialog);
}

TEST_F(MessageBoxSkinTest, ADrawItemWithoutItsStructureIsPassedOn) {
    HWND dialog = make_dialog();
    control_skins::skin_dialog(dialog);
    // A null lParam means there is no DRAWITEMSTRUCT. The dialog must hand the message on rather
    // than read through it, and it must survive.
    SendMessageW(dialog, WM_DRAWITEM, 0, 0);
    EXPECT_TRUE(IsWindow(dialog));
    DestroyWindow(dialog);
}

TEST_F(MessageBoxSkinTest, FrameAndTheCloseButtonTurningRedOnHover) {
    HWND dialog = make_dialog(260, 150);
    control_skins::skin_dialog(dialog);
    WindowSkin& r = *window_record(window_index_of(dialog));
    const int w = 260;
    // Reads the skin's back buffer, not the screen. This works while the dialog is hidden, with x
    // and y in window coordinates.
    auto at = [&](int x, int y) { return GetPixel(r.frame.back_buffer.dc(), x, y); };
    // The caption band is lighter at its top than the body below it (white at alpha 100 to black).
    EXPECT_GT(brightness(at(100, 2)), brightness(at(100, 24)));
    // The title "提示" is black on its white halo, right of the icon.
    int darkest = 255 * 3;
    for (int x = 25; x < 60; ++x)
        for (int y = 5; y < 25; ++y) darkest = std::min(darkest, brightness(at(x, y)));
    EXPECT_LT(darkest, 150);
    // The program icon stands at (5, 5).
    int icon_ink = 0;
    for (int x = 5; x < 22; ++x)
        for (int y = 5; y < 22; ++y) icon_ink += !close_to(at(x, y), at(3, 24), 30);
    EXPECT_GT(icon_ink, 30);

    auto reddest = [&] {
        int best = -255;
        for (int x = w - 30; x < w - 6; ++x)
            for (int y = 4; y < 18; ++y) best = std::max(best, red_of(at(x, y)) - blue_of(at(x, y)));
        return best;
    };
    const int before = reddest();
    const RECT wr = window_rect(dialog);
    // Hovering the close zone must set the record's flag and redraw the back buffer with a clearly
    // redder button.
    SendMessageW(dialog, WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(wr.right - 20, wr.top + 10));
    EXPECT_TRUE(r.dialog.close_hovered);
    EXPECT_GT(reddest(), before + 60);
    SendMessageW(dialog, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(wr.left + 50, wr.top + 10));
    EXPECT_FALSE(r.dialog.close_hovered);
    // Leaving for the caption must restore the exact earlier pixels, not just a paler red.
    EXPECT_EQ(reddest(), before);
    DestroyWindow(dialog);
}

TEST_F(MessageBoxSkinTest, ReleasingTheBoxRenumbersTheWindowsLeft) {
    HWND dialog = make_dialog();
    control_skins::skin_dialog(dialog);
    const int dialog_index = window_index_of(dialog);
    open_window(200, 150);
    HWND later = hwnd(1);
    // The next window opened takes the index right after the dialog's.
    EXPECT_EQ(window_index_of(later), dialog_index + 1);
    DestroyWindow(dialog);
    EXPECT_EQ(find_window_record(dialog), 0);
    // After the dialog is destroyed, the later window's stored Hw_lbID property and its looked-up
    // index both move down by one, filling the freed slot.
    EXPECT_EQ(int_property(later, L"Hw_lbID"), dialog_index);
    EXPECT_EQ(window_index_of(later), dialog_index);
}

TEST_F(MessageBoxSkinTest, BoxesAndRepaintsLeaveNoDrawingObjectsBehind) {
    // Warm the caches that live as long as the program (pictures, fonts).
    show_box(ok_only, [](HWND box) { return press(box, IDOK); });
    const int live = live_objects::total();
    const int snapshots = snapshot_count();
    for (int i = 0; i < 100; ++i) {
        show_box(i % 2 ? yes_no : ok_only, [](HWND box) {
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            // A Yes/No box has no OK button, so it is answered with No.
            return press(box, GetDlgItem(box, IDOK) ? IDOK : IDNO);
        });
    }
    EXPECT_EQ(live_objects::total(), live);
    EXPECT_EQ(snapshot_count(), snapshots);

    // Painting a box again and again draws from one kept frame.
    HWND dialog = make_dialog();
    control_skins::skin_dialog(dialog);
    // SW_SHOWNOACTIVATE shows the dialog so that RedrawWindow really paints it, without taking
    // activation from the fixture's window.
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);  // fonts made on first use
    // The back buffer's bitmap handle is kept, so repaints can be shown to reuse it rather than
    // allocate a new one.
    const HBITMAP frame = window_record(window_index_of(dialog))->frame.back_buffer.bitmap();
    const int painting = live_objects::total();
    for (int i = 0; i < 100; ++i) RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(live_objects::total(), painting);
    EXPECT_EQ(window_record(window_index_of(dialog))->frame.back_buffer.bitmap(), frame);
    DestroyWindow(dialog);
}

}  // namespace
