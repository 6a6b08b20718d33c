/*
 * Tests how child controls are skinned: which controls the skin pass takes by class and style, how
 * each family paints, and that long runs leave no objects behind. Each test builds a window
 * through the ControlSkinTest fixture (make_window, child), which already records its controls, as
 * the first test's expectations show. The tests then either paint a control straight into an
 * off-screen Picture or read the control's own window pixels, and judge the result with the
 * fixture's colour helpers (brightness, accent_tinted, close_to, red_of and the others). Several
 * tests paint the same control twice, once by itself and once through its container or a cache,
 * and require identical pixels.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/live_objects.h"
#include "skin/controls/buttons.h"
#include "skin/controls/combo_box.h"
#include "skin/controls/control_pass.h"
#include "skin/controls/container.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/edit_box.h"
#include "skin/controls/progress.h"
#include "skin/controls/statics.h"
#include "skin/controls/trackbar.h"
#include "skin/window/background_snapshot.h"
#include "tests/common/message_pump.h"
#include "tests/skin_controls/control_skin_fixture.h"

using namespace control_skins;

namespace {

// Whether two pictures of a w x h control are the same, pixel for pixel.
bool same_pixels(HDC a, HDC b, int w, int h) {
    // One GetPixel call per pixel on each DC, stopping at the first pixel that differs; a 90 x 40
    // button costs up to 7200 calls.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (GetPixel(a, x, y) != GetPixel(b, x, y)) return false;
    return true;
}

}  // namespace

// One row of the selection table: a window class and style, the family the pass should file it
// under, whether the pass should take it at all, and the ButtonSkin kind it should get.
struct Selection {
    const wchar_t* cls;
    DWORD style;
    Family family;
    bool joins;
    // Only checked for button rows that join; the other rows carry 0.
    int kind;
};

TEST_F(ControlSkinTest, ThePassSelectsControlsByClassAndStyle) {
    // Owner-draw buttons, group boxes and an SS_NOTIFY static are the rows the pass must leave
    // alone; every other row must be taken into its family.
    const Selection table[] = {
        {L"BUTTON", BS_PUSHBUTTON, Family::button, true, push_button},
        {L"BUTTON", BS_DEFPUSHBUTTON, Family::button, true, push_button},
        {L"BUTTON", BS_OWNERDRAW, Family::button, false, 0},
        {L"BUTTON", BS_AUTORADIOBUTTON, Family::button, true, radio_button},
        {L"BUTTON", BS_AUTOCHECKBOX, Family::button, true, check_box},
        {L"BUTTON", BS_CHECKBOX, Family::button, true, check_box},
        {L"BUTTON", BS_GROUPBOX, Family::button, false, 0},
        {TRACKBAR_CLASSW, TBS_HORZ, Family::trackbar, true, 0},
        {PROGRESS_CLASSW, 0, Family::progress, true, 0},
        {WC_COMBOBOXW, CBS_DROPDOWNLIST, Family::combo, true, 0},
        {L"Edit", 0, Family::edit, true, 0},
        {L"Static", SS_LEFT, Family::statics, true, 0},
        {L"Static", SS_NOTIFY, Family::statics, false, 0},
    };
    for (const Selection& s : table) {
        HWND control = nullptr;
        // Each row makes a new window, so every row starts from a fresh set of records.
        HWND window = make_window([&](HWND parent) { control = child(parent, s.cls, s.style, 10, 40, 120, 24, L"x"); });
        const int w = window_index_of(window);
        SCOPED_TRACE(testing::Message() << "style " << s.style);
        // find_in_family gives a positive value only when the control is filed in that family of
        // the window's record, so it must match the row's joins flag both ways.
        EXPECT_EQ(s.joins, find_in_family(w, control, s.family) > 0);
        if (s.joins) {
            // Every row expects index 1 even though each row made a new window, so a fresh window
            // must land in the first free record rather than a new one.
            EXPECT_EQ(1, int_property(control, skin_property::window_index)) << "the first empty record is reused";
            EXPECT_EQ(w, int_property(control, skin_property::owner_index));
            // A nonzero saved procedure shows the control was subclassed and its old procedure was
            // kept so messages can still be passed on.
            EXPECT_NE(0, int_property(control, skin_property::previous_procedure));
            if (s.family == Family::button) {
                EXPECT_EQ(s.kind, find_skin<ButtonSkin>(control)->kind);
            }
        }
    }
}

TEST_F(ControlSkinTest, ASecondPassRegistersPushButtonsOnceAndTheSecondButtonAppends) {
    HWND a = nullptr, b = nullptr;
    HWND window = make_window([&](HWND p) {
        a = child(p, L"BUTTON", BS_PUSHBUTTON, 10, 40, 80, 30, L"甲");
        b = child(p, L"BUTTON", BS_PUSHBUTTON, 100, 40, 80, 30, L"乙");
    });
    const int w = window_index_of(window);
    // The window's controls were already taken when it was made, so this call is a second pass
    // over the same controls.
    run_control_pass(w, window);
    // Two push buttons still make two entries after the second pass: push buttons are not filed
    // twice.
    EXPECT_EQ(2u, record(0).controls.buttons.size());
    // The low four bits of a button's style hold its type, so this checks the pass turned the push
    // button into an owner-draw button.
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrW(a, GWL_STYLE) & 0xF);
    // Holds when the two buttons' indices are 1 and 2 (2 + 1 - 1 = 2), one index per button in
    // order of registration.
    EXPECT_EQ(2, int_property(b, skin_property::window_index) + int_property(a, skin_property::window_index) - 1);
}

TEST_F(ControlSkinTest, ASecondPassRecordsOtherFamiliesAgainAndTheyStillWork) {
    HWND check = nullptr, slider = nullptr, bar = nullptr, combo = nullptr;
    HWND window = make_window([&](HWND p) {
        check = child(p, L"BUTTON", BS_AUTOCHECKBOX, 10, 40, 120, 20, L"选项");
        slider = child(p, TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS, 10, 70, 200, 24);
        bar = child(p, PROGRESS_CLASSW, 0, 10, 100, 200, 16);
        combo = child(p, WC_COMBOBOXW, CBS_DROPDOWNLIST, 10, 130, 200, 200);
    });
    run_control_pass(window_index_of(window), window);
    // Unlike push buttons, the check box gets a second entry from the second pass.
    EXPECT_EQ(2u, record(0).controls.buttons.size()) << "the check box recorded twice";
    // Index 2 is the entry the second pass added.
    EXPECT_EQ(2, int_property(check, skin_property::window_index));
    // Each control still answers through its own procedure, once.
    SendMessageW(check, BM_CLICK, 0, 0);
    // BM_CLICK toggles an auto check box once; if the chain of procedures handled the click twice
    // it would read unchecked here.
    EXPECT_EQ(BST_CHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));
    SendMessageW(slider, TBM_SETPOS, TRUE, 30);
    EXPECT_EQ(30, SendMessageW(slider, TBM_GETPOS, 0, 0));
    SendMessageW(bar, PBM_SETPOS, 40, 0);
    EXPECT_EQ(40, SendMessageW(bar, PBM_GETPOS, 0, 0));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"一"));
    EXPECT_EQ(1, SendMessageW(combo, CB_GETCOUNT, 0, 0));
    // Carries no expectation: it only makes every control, each now recorded twice, paint once.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

TEST_F(ControlSkinTest, PushButtonStatesTellApart) {
    HWND button = nullptr;
    make_window([&](HWND p) { button = child(p, L"BUTTON", BS_PUSHBUTTON, 20, 40, 90, 40, L""); });
    const RECT area{0, 0, 90, 40};
    struct Case {
        UINT state;
        const char* name;
    };
    // One off-screen picture per state, each the size of the button, so each state is painted
    // alone and compared pixel by pixel.
    Picture rest(90, 40), hover(90, 40), focus(90, 40), pressed(90, 40), disabled(90, 40);
    paint_push_button(button, rest.dc(), 0, area);
    paint_push_button(button, hover.dc(), state_hover, area);
    paint_push_button(button, focus.dc(), state_focused, area);
    paint_push_button(button, pressed.dc(), state_pressed, area);
    paint_push_button(button, disabled.dc(), state_disabled, area);
    // Translucent: the dark blue background shows through the face at rest.
    EXPECT_GT(blue_of(rest.at(45, 30)), red_of(rest.at(45, 30)));
    // The face must be much brighter than the plain background while its blue still outweighs red,
    // the two signs of a translucent white face.
    EXPECT_GT(brightness(rest.at(45, 30)), brightness(picture_colour) + 60);
    // Hover: an accent outline and tint.
    EXPECT_TRUE(accent_tinted(hover.at(45, 0))) << std::hex << hover.at(45, 0);
    // Focus: a halo in the accent colour around the outline.
    EXPECT_TRUE(accent_tinted(focus.at(45, 1))) << std::hex << focus.at(45, 1);
    // The same pixel at rest carries no accent, so the halo is due to focus alone.
    EXPECT_FALSE(accent_tinted(rest.at(45, 1)));
    // Pressed: the inner accent at the top, brighter white at the bottom.
    EXPECT_GT(green_of(pressed.at(45, 4)), green_of(rest.at(45, 4)) + 8);
    // Disabled: flat light grey.
    EXPECT_TRUE(close_to(disabled.at(45, 20), 0xC0C0C0, 12)) << std::hex << disabled.at(45, 20);
}

TEST_F(ControlSkinTest, APushButtonFindsItsFaceAgainOnlyWhileNothingThatDecidesItHasChanged) {
    HWND button = nullptr;
    make_window([&](HWND p) { button = child(p, L"BUTTON", BS_PUSHBUTTON, 20, 40, 90, 40, L"甲"); });
    const RECT area{0, 0, 90, 40};
    // Each call paints into a new picture held by a unique_ptr, so the DC lives as long as the
    // result is compared.
    const auto paint = [&](UINT state) {
        auto picture = std::make_unique<Picture>(90, 40);
        paint_push_button(button, picture->dc(), state, area);
        return picture;
    };
    // Painted once each at rest and on hover; later paints at rest should be taken from the
    // button's kept faces.
    const auto rest = paint(0), hover = paint(state_hover);
    // A second paint at rest must be pixel-identical to the first.
    EXPECT_TRUE(same_pixels(paint(0)->dc(), rest->dc(), 90, 40)) << "found again as it was drawn";
    // The hover paint must differ from the rest paint, so the state is one of the inputs that pick
    // a face.
    EXPECT_FALSE(same_pixels(hover->dc(), rest->dc(), 90, 40)) << "the state";
    struct Change {
        const char* what;
        UINT state;
        // Called with true to make the change and with false to put things back as they were.
        std::function<void(bool)> apply;  // true: change, false: undo
    };
    // Swaps the engine's whole theme for one with the given background colour and accent.
    const auto theme_with = [&](COLORREF colour, int accent) {
        ThemeOptions theme;
        theme.colour = colour;
        theme.accent = accent;
        engine->set_theme(theme);
    };
    // The accent case paints in the hover state, where the accent shows; at rest the accent row is
    // not tinted, as the state test above expects.
    const Change changes[] = {
        {"the text", 0, [&](bool on) { SetWindowTextW(button, on ? L"乙" : L"甲"); }},
        {"the background", 0, [&](bool on) { theme_with(on ? 0x206040 : picture_colour, default_accent_colour); }},
        {"the accent", state_hover, [&](bool on) { theme_with(picture_colour, on ? 0x2020E0 : default_accent_colour); }},
    };
    // For each input, a change must give a different face and undoing it must give back exactly
    // the first face, so a stale face is never reused and the old one is found again.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const auto before = paint(c.state);
        c.apply(true);
        EXPECT_FALSE(same_pixels(paint(c.state)->dc(), before->dc(), 90, 40));
        c.apply(false);
        EXPECT_TRUE(same_pixels(paint(c.state)->dc(), before->dc(), 90, 40));
    }
    // However many faces the changes made, the button keeps no more than kept_faces of them.
    EXPECT_LE(find_skin<ButtonSkin>(button)->faces.size(), kept_faces);
}

TEST_F(ControlSkinTest, AContainerPaintsItsPushButtonsAsTheyPaintThemselves) {
    HWND tab = nullptr, enabled = nullptr, disabled = nullptr;
    make_window([&](HWND p) {
        // WS_CLIPCHILDREN keeps the tab's own painting off the area of its buttons.
        tab = child(p, WC_TABCONTROLW, WS_CLIPCHILDREN, 10, 40, 300, 200);
        enabled = child(tab, L"BUTTON", BS_PUSHBUTTON, 20, 30, 90, 40, L"甲");
        disabled = child(tab, L"BUTTON", BS_PUSHBUTTON, 130, 30, 90, 40, L"乙");
    });
    // One disabled button makes the container paint two different states.
    EnableWindow(disabled, FALSE);
    ContainerOptions options;
    options.framed = true;
    engine->skin_tab_control(tab, options);
    for (int round = 0; round < 2; ++round) {  // faces drawn, then found
        SCOPED_TRACE(round);
        // Both buttons get an update region again before each round, so any region left after the
        // container paints shows that it did not paint that button.
        InvalidateRect(enabled, nullptr, TRUE);
        InvalidateRect(disabled, nullptr, TRUE);
        paint_container(tab);
        RECT update{};
        // The container's paint must leave the enabled button with no update region of its own.
        EXPECT_FALSE(GetUpdateRect(enabled, &update, FALSE)) << "painted by the container";
        for (HWND b : {enabled, disabled}) {
            Picture own(90, 40);
            // The button painted on its own, with the state matching how it is on screen, is the
            // reference for what the container drew.
            paint_push_button(b, own.dc(), b == disabled ? state_disabled : 0, RECT{0, 0, 90, 40});
            WindowDc screen(b);
            // The screen pixels the container left must equal the button's own painting, in both
            // rounds.
            EXPECT_TRUE(same_pixels(screen.get(), own.dc(), 90, 40)) << (b == disabled ? "disabled" : "enabled");
        }
    }
}

TEST_F(ControlSkinTest, CheckBoxAndRadioButtonDrawTheirMarks) {
    HWND check = nullptr, radio = nullptr;
    make_window([&](HWND p) {
        check = child(p, L"BUTTON", BS_AUTOCHECKBOX, 20, 40, 120, 20, L"选项");
        radio = child(p, L"BUTTON", BS_AUTORADIOBUTTON, 20, 80, 120, 20, L"单选");
    });
    const RECT area{0, 0, 120, 20};
    Picture off(120, 20), on(120, 20), radio_on(120, 20);
    // The same off-screen area is painted before and after the box is checked, so any change at
    // the box comes from the tick.
    paint_check_box(check, off.dc(), 0, area);
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    paint_check_box(check, on.dc(), 0, area);
    // (6, 10) lies inside the box drawn at the left of the 20-pixel-high control.
    EXPECT_GT(brightness(off.at(6, 10)), 600) << "the unchecked box's off-white face";
    EXPECT_NE(off.at(6, 10), on.at(6, 10)) << "the tick";
    Picture radio_off(120, 20);
    paint_radio_button(radio, radio_off.dc(), 0, area);
    SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    paint_radio_button(radio, radio_on.dc(), 0, area);
    // Counts the pixels that differ in a 7 x 7 square around the radio mark: more than 15 of its
    // 49 must change for the dot.
    int dot = 0;
    for (int x = 5; x < 12; ++x)
        for (int y = 7; y < 14; ++y) dot += radio_on.at(x, y) != radio_off.at(x, y);
    EXPECT_GT(dot, 15) << "the dot";
}

TEST_F(ControlSkinTest, ProgressFillFollowsThePositionAndAnEmptyRangeDrawsTheTroughAlone) {
    HWND bar = nullptr;
    HWND window = make_window([&](HWND p) { bar = child(p, PROGRESS_CLASSW, 0, 20, 40, 200, 16); });
    // Paints the bar, then reads one pixel on row 8, the middle of the 16-pixel-high bar, from the
    // window's DC.
    auto screen_at = [&](int x) {
        paint_progress(bar);
        HDC dc = GetWindowDC(bar);
        COLORREF c = GetPixel(dc, x, 8);
        ReleaseDC(bar, dc);
        return c;
    };
    (void)window;
    SendMessageW(bar, PBM_SETRANGE32, 0, 100);
    // Position 50 of 0 to 100 fills about the first half of the 200-pixel bar, so x = 60 lies in
    // the fill and x = 140 beyond it.
    SendMessageW(bar, PBM_SETPOS, 50, 0);
    EXPECT_TRUE(accent_tinted(screen_at(60))) << std::hex << screen_at(60);
    EXPECT_FALSE(accent_tinted(screen_at(140))) << std::hex << screen_at(140);
    // A range from 0 to 0 has no extent, so no fill may show even where the half-filled bar was.
    SendMessageW(bar, PBM_SETRANGE32, 0, 0);
    EXPECT_FALSE(accent_tinted(screen_at(60))) << "no bar for an empty range";
}

TEST_F(ControlSkinTest, SliderKnobStandsAtThePositionAndGrowsOnHover) {
    HWND slider = nullptr;
    make_window([&](HWND p) { slider = child(p, TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS, 20, 40, 300, 24); });
    // Range 1 to 100 at position 50 puts the thumb near the middle of the 300-pixel track.
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(1, 100));
    SendMessageW(slider, TBM_SETPOS, TRUE, 50);
    RECT thumb{}, channel{};
    // Both rects are asked of the trackbar after the position is set, so the scan below looks
    // where the thumb is.
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // Counts bright pixels in a strip 16 wide starting 2 to the left of the thumb, over all 24
    // rows; the bigger knob shown on hover brightens more of them.
    auto white_pixels_near_thumb = [&] {
        paint_trackbar(slider);
        HDC dc = GetWindowDC(slider);
        int count = 0;
        for (int x = thumb.left - 2; x < thumb.left + 14; ++x)
            for (int y = 0; y < 24; ++y)
                if (brightness(GetPixel(dc, x, y)) > 560) ++count;
        ReleaseDC(slider, dc);
        return count;
    };
    const int at_rest = white_pixels_near_thumb();
    // The hover flag is set straight on the skin, with no mouse message.
    find_skin(slider)->hovered = true;
    const int hovered = white_pixels_near_thumb();
    EXPECT_GT(hovered, at_rest + 20) << "the 11-pixel knob against the 4-pixel dot";
    // The travelled part of the channel carries the accent line.
    HDC dc = GetWindowDC(slider);
    bool accent_seen = false;
    // Scans the channel's rows and the row below it at 20 pixels into the channel, which at
    // position 50 lies in the travelled part.
    for (int y = channel.top; y <= channel.bottom + 1; ++y) accent_seen |= accent_tinted(GetPixel(dc, channel.left + 20, y));
    ReleaseDC(slider, dc);
    EXPECT_TRUE(accent_seen);
}

TEST_F(ControlSkinTest, ContainerFramesItsFaceAndItsButtonsAreTranslucent) {
    HWND tab = nullptr, button = nullptr;
    HWND window = make_window([&](HWND p) {
        tab = child(p, WC_TABCONTROLW, WS_CLIPCHILDREN, 10, 40, 300, 200);
        button = child(tab, L"BUTTON", BS_PUSHBUTTON, 20, 30, 90, 40, L"");
    });
    ContainerOptions options;
    options.framed = true;
    // A framed container draws a white frame line inside its edge.
    engine->skin_tab_control(tab, options);
    // This tab is the window's first container.
    EXPECT_EQ(1, find_container(window_index_of(window), tab));
    // The button inside the tab is still filed as a button of the window.
    EXPECT_GT(find_in_family(window_index_of(window), button, Family::button), 0);
    RedrawWindow(tab, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(tab);
    // (150, 150) is open face away from the button; (150, 1) is on the inner frame line.
    const COLORREF inside = GetPixel(dc, 150, 150), frame = GetPixel(dc, 150, 1);
    // The button sits at (20, 30) in the tab, so this reads the button's point (45, 30) in the
    // tab's coordinates.
    const COLORREF face = GetPixel(dc, 20 + 45, 30 + 30);
    ReleaseDC(tab, dc);
    // The open face must match the skin's background colour within 10, so the tab does not paint
    // its own face there.
    EXPECT_TRUE(close_to(inside, picture_colour, 10)) << "the skinned background, not the tab's face";
    EXPECT_GT(brightness(frame), brightness(inside) + 30) << "the inner white frame line";
    EXPECT_GT(brightness(face), brightness(inside) + 60) << "the button's translucent white face";
    EXPECT_GT(blue_of(face), red_of(face)) << "with the background showing through";
}

TEST_F(ControlSkinTest, BlankLabelEndsItsPaintAndTextLabelsHaveAHalo) {
    HWND blank = nullptr, label = nullptr;
    make_window([&](HWND p) {
        blank = child(p, L"Static", SS_LEFT, 20, 40, 40, 24, L"");
        label = child(p, L"Static", SS_LEFT, 20, 80, 80, 20, L"音  量：");
    });
    // Forcing a paint on the empty label must leave no update region behind.
    InvalidateRect(blank, nullptr, TRUE);
    UpdateWindow(blank);
    RECT update{};
    // An update region left here would mean the label's paint was never ended.
    EXPECT_FALSE(GetUpdateRect(blank, &update, FALSE)) << "the paint was ended";
    paint_static(label);
    HDC dc = GetDC(label);
    int dark = 0, light = 0;
    // The 60 x 20 area covers the label's text; both dark text pixels and bright halo pixels must
    // be present.
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 20; ++y) {
            const int b = brightness(GetPixel(dc, x, y));
            dark += b < 90;
            light += b > 500;
        }
    ReleaseDC(label, dc);
    EXPECT_GT(dark, 20) << "black text";
    EXPECT_GT(light, 20) << "its white halo over the dark background";
}

TEST_F(ControlSkinTest, RepeatedHoversPressesAndPageSwitchesLeaveNothingBehind) {
    HWND tab = nullptr;
    std::vector<HWND> buttons;
    make_window([&](HWND p) {
        tab = child(p, WC_TABCONTROLW, WS_CLIPCHILDREN, 10, 40, 300, 200);
        for (int i = 0; i < 4; ++i) buttons.push_back(child(tab, L"BUTTON", BS_PUSHBUTTON, 10 + 70 * i, 30, 60, 30, L"键"));
    });
    engine->skin_tab_control(tab);
    // One round hovers, leaves, presses, releases, hides and shows a button in turn, then paints
    // the tab and handles waiting messages, so every path that may create GDI objects or snapshots
    // runs.
    auto round = [&](int i) {
        HWND b = buttons[static_cast<size_t>(i % 4)];
        SendMessageW(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        SendMessageW(b, WM_MOUSELEAVE, 0, 0);
        SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        ShowWindow(b, SW_HIDE);
        ShowWindow(b, SW_SHOW);
        UpdateWindow(tab);
        pump_messages_for(0);
    };
    // The first rounds may create objects kept for later use, so counting starts only after them.
    for (int i = 0; i < 10; ++i) round(i);  // warm: pictures decoded, fonts made
    const auto before = live_objects::total();
    const int snapshots = snapshot_count();
    // A thousand more rounds must end with the same totals: each round frees as much as it
    // creates.
    for (int i = 0; i < 1000; ++i) round(i);
    // live_objects::total counts live objects, so any object a round leaks raises it.
    EXPECT_EQ(before, live_objects::total());
    EXPECT_EQ(snapshots, snapshot_count());
}

TEST_F(ControlSkinTest, AThousandPageSwitchesOfTheFormLeaveNothingBehind) {
    make_window([](HWND) {});
    // The form of the window just made.
    Form& f = *forms.back();
    f.add_control({"选择夹1", ControlKind::tab_control, 10, 40, 300, 200, ""});
    f.add_page("选择夹1", "一");
    f.add_page("选择夹1", "二");
    // Eight buttons, four per page: i / 4 puts buttons 1 to 4 on page 0 and 5 to 8 on page 1, and
    // x = 10 + 70 * (i % 4) places each page's row.
    for (int i = 0; i < 8; ++i)
        f.add_control({"音效" + std::to_string(i + 1), ControlKind::button, 10 + 70 * (i % 4), 30, 60, 30, "键",
                       "选择夹1", i / 4});
    HWND tab = f.control("选择夹1");
    engine->skin_tab_control(tab);
    auto round = [&](int i) {
        // Switches between the two pages every round.
        f.set_value("选择夹1", i % 2);
        // Hovers one of the eight buttons in turn, whether its page is shown or not.
        SendMessageW(f.control("音效" + std::to_string(i % 8 + 1)), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        UpdateWindow(tab);
        pump_messages_for(0);
    };
    for (int i = 0; i < 10; ++i) round(i);
    const auto before = live_objects::total();
    const int snapshots = snapshot_count();
    for (int i = 0; i < 1000; ++i) round(i);
    EXPECT_EQ(before, live_objects::total());
    EXPECT_EQ(snapshots, snapshot_count());
    // After the thousand rounds no button keeps more than kept_faces faces.
    for (int i = 0; i < 8; ++i) EXPECT_LE(find_skin<ButtonSkin>(f.control("音效" + std::to_string(i + 1)))->faces.size(), kept_faces);
    // The page shown last is painted: its buttons' light faces over the dark background.
    HDC dc = GetDC(f.control("音效1"));
    EXPECT_GT(brightness(GetPixel(dc, 30, 25)), brightness(picture_colour) + 60);
    ReleaseDC(f.control("音效1"), dc);
}

// A push button takes a quick second click as a click of its own (a host cuts a fade with a second
// 停止); a check box still sees only the first.
TEST_F(ControlSkinTest, ADoubleClickOnAPushButtonIsASecondClick) {
    // The expected click count for each button style.
    struct Case { DWORD style; int clicks; };
    for (const Case& c : {Case{BS_PUSHBUTTON, 2}, Case{BS_AUTOCHECKBOX, 1}}) {
        HWND button = nullptr;
        make_window([&](HWND p) { button = child(p, L"BUTTON", c.style, 20, 40, 90, 40, L"键"); });
        int clicks = 0, double_clicks = 0;
        // Counts this button's BN_CLICKED and BN_DOUBLECLICKED notifications; returning false lets
        // the message go on as usual.
        forms.back()->on_message(WM_COMMAND, [&](WPARAM wparam, LPARAM lparam, LRESULT*) {
            if (reinterpret_cast<HWND>(lparam) != button) return false;
            clicks += HIWORD(wparam) == BN_CLICKED;
            double_clicks += HIWORD(wparam) == BN_DOUBLECLICKED;
            return false;
        });
        // Down, up, double-click and up is the order the system sends for a double click.
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        SendMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        // A push button must report two clicks and a check box one; neither may report a double
        // click.
        EXPECT_EQ(c.clicks, clicks) << "style " << c.style;
        EXPECT_EQ(0, double_clicks) << "style " << c.style;
    }
}

namespace {

// Pixels of a control's whole window as it is on screen now.
class WindowPixels {
public:
    // GetWindowDC covers the whole window, frame included, so coordinates count from the window's
    // outer corner; the DC is released when the object goes.
    explicit WindowPixels(HWND control) : control_(control), dc_(GetWindowDC(control)) {}
    ~WindowPixels() { ReleaseDC(control_, dc_); }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    // Counts pixels darker than 200 in the half-open rectangle from (left, top) to (right,
    // bottom).
    int dark_in(int left, int top, int right, int bottom) const {
        int dark = 0;
        for (int x = left; x < right; ++x)
            for (int y = top; y < bottom; ++y) dark += brightness(at(x, y)) < 200;
        return dark;
    }

private:
    HWND control_;
    HDC dc_;
};

}  // namespace

TEST_F(ControlSkinTest, ComboFaceShowsTheSelectionAndLightsItsFrameOnHover) {
    HWND combo = nullptr;
    make_window([&](HWND p) { combo = child(p, WC_COMBOBOXW, CBS_DROPDOWNLIST, 20, 40, 200, 200); });
    RECT r;
    GetWindowRect(combo, &r);
    // Height of the closed combo's face, read from its window rectangle.
    const int h = r.bottom - r.top;
    // Nothing to show yet: an empty face, no text.
    paint_combo(combo, false);
    // Scans inside a 3-pixel inset to skip the frame: with nothing selected the face must hold no
    // dark pixel.
    EXPECT_EQ(0, WindowPixels(combo).dark_in(3, 3, 120, h - 3));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Out: default"));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    paint_combo(combo, false);
    {
        WindowPixels rest(combo);
        EXPECT_GT(rest.dark_in(3, 3, 120, h - 3), 20) << "the selection drawn on the face";
        EXPECT_FALSE(accent_tinted(rest.at(60, 0)));
        // x = 150 is right of the text, where the white face shows bare.
        EXPECT_GT(brightness(rest.at(150, h / 2)), 600) << "an opaque white face without a list alpha";
    }
    paint_combo(combo, true);
    // Row 0 is the frame, which turns to the accent only when painted as hovered.
    EXPECT_TRUE(accent_tinted(WindowPixels(combo).at(60, 0))) << "the accent frame on hover";
}

TEST_F(ControlSkinTest, EditFaceIsTranslucentAndItsFrameLightsOnHoverAndFocus) {
    // 160 is the alpha the face's white is laid over the background with, as the expectations
    // below read it.
    engine->set_control_options(true, 160);
    HWND edit = nullptr;
    make_window([&](HWND p) { edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", WS_CHILD | WS_VISIBLE, 20, 40, 160, 24, p,
                                                     nullptr, nullptr, nullptr); });
    // RDW_FRAME also repaints the non-client frame, where the skinned border is drawn.
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(edit, &r);
    const int h = r.bottom - r.top;
    const COLORREF face = WindowPixels(edit).at(80, h / 2);
    // At alpha 160 the white face must be far brighter than the background yet keep more blue than
    // red.
    EXPECT_GT(brightness(face), brightness(picture_colour) + 200) << "white at alpha 160";
    EXPECT_GT(blue_of(face), red_of(face)) << "the background showing through";
    struct Case {
        bool focused, hovered, accent;
    };
    // The frame row carries the accent only when the edit has focus or is hovered.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        paint_edit_frame(edit, c.focused, c.hovered);
        EXPECT_EQ(c.accent, accent_tinted(WindowPixels(edit).at(80, 0))) << "focused " << c.focused << " hovered " << c.hovered;
    }
}

TEST_F(ControlSkinTest, PictureButtonsShowTheirPictureAndTheirStates) {
    HWND button = nullptr, state_button = nullptr;
    make_window([&](HWND p) {
        button = child(p, L"BUTTON", BS_PUSHBUTTON, 20, 40, 80, 60, L"图");
        state_button = child(p, L"BUTTON", BS_PUSHBUTTON, 120, 40, 40, 40, L"");
    });
    // The kind and picture are set straight on the buttons' skins, without the engine's calls.
    ButtonSkin& picture = *find_skin<ButtonSkin>(button);
    picture.kind = picture_button;
    picture.picture = solid_picture(32, 32, 0x0000FF);  // red
    ButtonSkin& states = *find_skin<ButtonSkin>(state_button);
    states.kind = state_picture_button;
    states.picture = solid_picture(32, 32, 0x00FF00);  // green

    const RECT area{0, 0, 80, 60};
    Picture rest(80, 60), hover(80, 60), focus(80, 60), disabled(80, 60);
    paint_picture_button(button, rest.dc(), 0, area);
    paint_picture_button(button, hover.dc(), state_hover, area);
    paint_picture_button(button, focus.dc(), state_focused, area);
    paint_picture_button(button, disabled.dc(), state_disabled, area);
    // (40, 20) lies in the picture above the caption of the 80 x 60 button.
    const COLORREF middle = rest.at(40, 20);
    EXPECT_TRUE(red_of(middle) > 200 && blue_of(middle) < 60) << "the picture above the caption " << std::hex << middle;
    // Row 56 near the bottom must brighten by more than 60 on hover.
    EXPECT_GT(brightness(hover.at(40, 56)), brightness(rest.at(40, 56)) + 60) << "the white line under a hovered button";
    // x = 1 at the left edge, where the focus frame runs.
    EXPECT_NE(focus.at(1, 30), rest.at(1, 30)) << "the focus frame";
    // A corner point changes when the button is disabled.
    EXPECT_NE(disabled.at(4, 4), rest.at(4, 4)) << "the grey wash of a disabled button";

    const RECT small{0, 0, 40, 40};
    Picture plain(40, 40), lit(40, 40), pressed(40, 40);
    paint_state_picture_button(state_button, plain.dc(), 0, small);
    paint_state_picture_button(state_button, lit.dc(), state_hover, small);
    paint_state_picture_button(state_button, pressed.dc(), state_pressed, small);
    // (18, 18), the middle of the 40 x 40 button, shows the green normal picture.
    EXPECT_GT(green_of(plain.at(18, 18)), 200) << "the normal picture";
    EXPECT_TRUE(accent_tinted(lit.at(0, 18))) << "the accent frame of the hovered picture " << std::hex << lit.at(0, 18);
    EXPECT_NE(pressed.at(0, 18), plain.at(0, 18)) << "the pressed frame";
}

namespace {

// Fills a tool description for tool id 1 of the given owner; the text pointer serves as a buffer
// when the tool's text is asked for.
TOOLINFOW tool_of(HWND owner, wchar_t* text = nullptr) {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = owner;
    info.uId = 1;
    info.lpszText = text;
    return info;
}

// The tooltips of the thread that have a tool for `owner`.
std::vector<HWND> tooltips_of(HWND owner) {
    struct Search {
        HWND owner;
        std::vector<HWND> found;
    } search{owner, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[64] = L"";
            GetClassNameW(window, name, ARRAYSIZE(name));
            TOOLINFOW tool = tool_of(s->owner);
            if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 && SendMessageW(window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
                s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Reads the tool's text into a 1024-character buffer whose length goes in wParam.
std::wstring tool_text(HWND tooltip, HWND owner) {
    wchar_t text[1024] = L"";
    TOOLINFOW info = tool_of(owner, text);
    SendMessageW(tooltip, TTM_GETTEXTW, ARRAYSIZE(text), reinterpret_cast<LPARAM>(&info));
    return text;
}

}  // namespace

TEST_F(ControlSkinTest, PictureButtonsMadeThroughTheSkinPaintTheirPicturesAndCarryTheirTooltips) {
    HWND button = nullptr, state_button = nullptr;
    HWND window = make_window([&](HWND p) {
        button = child(p, L"BUTTON", BS_PUSHBUTTON, 20, 40, 80, 60, L"图");
        state_button = child(p, L"BUTTON", BS_PUSHBUTTON, 120, 40, 40, 40, L"");
    });
    const int w = window_index_of(window);
    // The engine call skins a button already recorded by the pass and gives it the tooltip text
    // 播放.
    EXPECT_TRUE(engine->skin_picture_button(button, solid_picture(32, 32, 0x0000FF), 0, "播放"));  // red
    StatePictures pictures;
    pictures.normal = solid_picture(32, 32, 0x00FF00);  // green
    pictures.hover = solid_picture(32, 32, 0xFF0000);   // blue
    EXPECT_TRUE(engine->skin_state_picture_button(state_button, pictures, ""));
    // Skinning through the engine reuses the two entries the pass made rather than adding more.
    EXPECT_EQ(2u, record(0).controls.buttons.size()) << "the buttons the pass took are taken again, not added";
    for (HWND b : {button, state_button}) {
        EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrW(b, GWL_STYLE) & 0xF);
        EXPECT_EQ(w, int_property(b, skin_property::owner_index));
    }

    // Painted through the window's WM_DRAWITEM, as the system asks.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    {
        WindowDc dc(button);
        const COLORREF middle = GetPixel(dc.get(), 40, 20);
        EXPECT_TRUE(red_of(middle) > 200 && blue_of(middle) < 60) << "the picture above the caption " << std::hex << middle;
    }
    {
        WindowDc dc(state_button);
        EXPECT_GT(green_of(GetPixel(dc.get(), 18, 18)), 200) << "the normal picture";
    }
    // A mouse move puts the button in its hover state, which must switch to the blue hover
    // picture.
    SendMessageW(state_button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    {
        WindowDc dc(state_button);
        const COLORREF hovered = GetPixel(dc.get(), 18, 18);
        EXPECT_TRUE(blue_of(hovered) > 200 && green_of(hovered) < 60) << "the hover picture " << std::hex << hovered;
    }

    // One tooltip per button; asked again, the button keeps it with the new text.
    ASSERT_EQ(1u, tooltips_of(button).size());
    EXPECT_EQ(L"播放", tool_text(tooltips_of(button).front(), button));
    EXPECT_TRUE(tooltips_of(state_button).empty()) << "no text, no tooltip";
    // Skinning the same button again with new text must change the text of its one tooltip rather
    // than add a second one.
    EXPECT_TRUE(engine->skin_picture_button(button, solid_picture(32, 32, 0x0000FF), 1, "停止"));
    ASSERT_EQ(1u, tooltips_of(button).size());
    EXPECT_EQ(L"停止", tool_text(tooltips_of(button).front(), button));
    EXPECT_EQ(2u, record(0).controls.buttons.size());

    // A popup with no parent has no skinned window above it, so the engine must refuse it.
    HWND loose = CreateWindowExW(0, L"BUTTON", L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(engine->skin_picture_button(loose, solid_picture(8, 8, 0), 0, "")) << "no skinned window above it";
    DestroyWindow(loose);
}

TEST_F(ControlSkinTest, AContainerAnswersItsChildrenAsTheWindowDoes) {
    engine->set_control_options(true, 160);
    HWND tab = nullptr, edit = nullptr, label = nullptr, check = nullptr, list = nullptr;
    make_window([&](HWND p) {
        tab = child(p, WC_TABCONTROLW, WS_CLIPCHILDREN, 10, 40, 300, 200);
        edit = child(tab, L"Edit", 0, 10, 30, 120, 24);
        label = child(tab, L"Static", SS_LEFT, 10, 60, 120, 20, L"标签");
        check = child(tab, L"BUTTON", BS_AUTOCHECKBOX, 10, 90, 120, 20, L"选项");
        list = child(tab, WC_LISTBOXW, 0, 150, 30, 120, 100);
    });
    engine->skin_tab_control(tab);
    struct Case {
        UINT message;
        HWND control;
        bool background;  // its own background under translucent white; else no brush at all
    };
    WindowDc dc(tab);
    // The edit and the label get a brush made from their own background; the check box and the
    // list box get the null brush.
    for (const Case c : {Case{WM_CTLCOLOREDIT, edit, true}, Case{WM_CTLCOLORSTATIC, label, true},
                         Case{WM_CTLCOLORBTN, check, false}, Case{WM_CTLCOLORLISTBOX, list, false}}) {
        SCOPED_TRACE(testing::Message() << "message " << std::hex << c.message);
        const auto brush = reinterpret_cast<HANDLE>(
            SendMessageW(tab, c.message, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(c.control)));
        // Whatever brush the container returns is the one the child keeps in its background_brush
        // property.
        EXPECT_EQ(brush, GetPropW(c.control, skin_property::background_brush));
        if (!c.background) {
            EXPECT_EQ(brush, GetStockObject(NULL_BRUSH));
            continue;
        }
        // The bitmap behind the brush is selected into a memory DC to read one pixel, then the old
        // object is selected back before the DC is deleted.
        auto bitmap = static_cast<HBITMAP>(GetPropW(c.control, skin_property::background_bitmap));
        ASSERT_NE(nullptr, bitmap);
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, bitmap);
        const COLORREF face = GetPixel(memory, 5, 5);
        SelectObject(memory, old);
        DeleteDC(memory);
        // The pixel must be much brighter than the background and still bluer than red: white laid
        // over the background.
        EXPECT_GT(brightness(face), brightness(picture_colour) + 150) << "under white " << std::hex << face;
        EXPECT_GT(blue_of(face), red_of(face)) << "with the background showing through";
    }
    // A child whose text changed or scrolled, or whose selection moved, draws its face again.
    for (const auto& [control, code] : {std::pair{edit, EN_CHANGE}, std::pair{edit, EN_VSCROLL}, std::pair{list, LBN_SELCHANGE}}) {
        // The update region is cleared first, so a region found afterwards comes from the
        // notification alone.
        ValidateRect(control, nullptr);
        SendMessageW(tab, WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(control));
        RECT update{};
        EXPECT_TRUE(GetUpdateRect(control, &update, FALSE)) << "notification " << code;
    }
    // A WM_DRAWITEM without its structure is passed on, not read.
    SendMessageW(tab, WM_DRAWITEM, 0, 0);
}

TEST_F(ControlSkinTest, AnEditableComboAnswersForItsOwnEditAndRedrawsItAsItChanges) {
    engine->set_control_options(true, 160);
    HWND combo = nullptr;
    make_window([&](HWND p) { combo = child(p, WC_COMBOBOXW, CBS_DROPDOWN, 20, 40, 200, 200); });
    // A drop-down combo has an Edit child for its text.
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    ASSERT_NE(nullptr, edit);
    WindowDc dc(edit);
    const auto brush = reinterpret_cast<HANDLE>(
        SendMessageW(combo, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(edit)));
    // The combo answers for its edit with a real brush, the same one kept on the edit.
    EXPECT_NE(nullptr, brush);
    EXPECT_EQ(brush, GetPropW(edit, skin_property::background_brush)) << "the edit's own background brush";
    // Each of these notifications from the edit must leave it with an update region, clearing it
    // first so only the notification can have set it.
    for (WORD code : {EN_CHANGE, EN_UPDATE, EN_HSCROLL}) {
        ValidateRect(edit, nullptr);
        SendMessageW(combo, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), code), reinterpret_cast<LPARAM>(edit));
        RECT update{};
        EXPECT_TRUE(GetUpdateRect(edit, &update, FALSE)) << "notification " << code;
    }
}

TEST_F(ControlSkinTest, AContainerKeepsItsDockedChildrenStretchedAcrossIt) {
    HWND tab = nullptr;
    HWND window = make_window([&](HWND p) { tab = child(p, WC_TABCONTROLW, WS_CLIPCHILDREN, 10, 40, 300, 200); });
    engine->skin_tab_control(tab);
    // A plain child of the tab to be docked.
    HWND page = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, tab, nullptr, nullptr, nullptr);
    constexpr int top = 30;
    // Docking succeeds for a skinned container and fails for a window that is not one.
    EXPECT_TRUE(dock_in_container(tab, page, top));
    EXPECT_FALSE(dock_in_container(window, page, top)) << "a window that is no container";
    // After the resize to 320 x 220 the docked child must be stretched to match.
    SetWindowPos(tab, nullptr, 0, 0, 320, 220, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(page, &r);
    // Converts the child's screen rectangle to the tab's client coordinates, treating the
    // rectangle as two points.
    MapWindowPoints(nullptr, tab, reinterpret_cast<POINT*>(&r), 2);
    // Left and right are inset by 2, e.g. 2 to 318 for a width of 320; the top is the docked
    // offset and the bottom reaches 220.
    EXPECT_EQ(2, r.left);
    EXPECT_EQ(top, r.top);
    EXPECT_EQ(320 - 2, r.right);
    EXPECT_EQ(220, r.bottom);
}

TEST_F(ControlSkinTest, ATintsNewAlphaRepaintsItsContainerAndNoneIsGivenWithoutATint) {
    HWND tinted = nullptr, plain = nullptr;
    make_window([&](HWND p) {
        tinted = child(p, WC_TABCONTROLW, WS_CLIPCHILDREN, 10, 40, 180, 200);
        plain = child(p, WC_TABCONTROLW, WS_CLIPCHILDREN, 200, 40, 180, 200);
    });
    ContainerOptions options;
    // 0x0000FF is red as a COLORREF, whose low byte is red.
    options.tint_colour = 0x0000FF;  // red
    options.tint_alpha = 20;
    engine->skin_tab_control(tinted, options);
    engine->skin_tab_control(plain);
    RedrawWindow(tinted, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // One point in the open face, tinted at alpha 20.
    const COLORREF faint = WindowPixels(tinted).at(90, 100);
    // Both containers are validated first, so any update region afterwards comes from the alpha
    // change.
    for (HWND container : {tinted, plain}) ValidateRect(container, nullptr);
    engine->set_container_tint_alpha(tinted, 220);
    engine->set_container_tint_alpha(plain, 220);
    RECT update{};
    // The untinted container gets no update region from a new alpha.
    EXPECT_FALSE(GetUpdateRect(plain, &update, FALSE)) << "no tint, nothing to repaint";
    ASSERT_TRUE(GetUpdateRect(tinted, &update, FALSE));
    UpdateWindow(tinted);
    const COLORREF strong = WindowPixels(tinted).at(90, 100);
    // Raising the alpha from 20 to 220 must raise the red of the same point by more than 100.
    EXPECT_GT(red_of(strong), red_of(faint) + 100) << std::hex << faint << " then " << strong;
}

TEST_F(ControlSkinTest, ATintedGroupBoxCarriesItsTintOnUnderItsTitle) {
    HWND group = nullptr;
    // A single-space title leaves the title strip blank, so only the tint should show there.
    make_window([&](HWND p) { group = child(p, L"BUTTON", BS_GROUPBOX | BS_LEFT, 20, 40, 200, 120, L" "); });
    ContainerOptions options;
    options.tint_colour = 0x0000FF;
    options.tint_alpha = 120;
    engine->skin_tab_control(group, options);
    RedrawWindow(group, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Below the frame lines every row is one colour across the face, the title's strip (at the
    // left, its text blank) included.
    WindowDc dc(group);
    int odd = 0;
    // Rows 8 to 39 lie below the frame lines; each pixel from x = 4 to 194 must stay within 6 of
    // the row's pixel at x = 4, the title's strip included.
    for (int y = 8; y < 40; ++y) {
        const COLORREF row = GetPixel(dc.get(), 4, y);
        for (int x = 4; x < 195; ++x) odd += !close_to(GetPixel(dc.get(), x, y), row, 6);
    }
    EXPECT_EQ(0, odd);
    // The tinted face must lean to red.
    EXPECT_GT(red_of(GetPixel(dc.get(), 4, 20)), blue_of(GetPixel(dc.get(), 4, 20))) << "tinted red";
}

TEST_F(ControlSkinTest, AnEditWithScrollBarsKeepsItsSkinnedFrameAndLeavesTheScrollBarToTheSystem) {
    engine->set_control_options(true, 160);
    HWND edit = nullptr;
    make_window([&](HWND p) {
        edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 20, 40,
                               160, 80, p, nullptr, nullptr, nullptr);
    });
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    // The scroll bar's rectangle comes back in screen coordinates.
    ASSERT_TRUE(GetScrollBarInfo(edit, OBJID_VSCROLL, &info));
    RECT r;
    GetWindowRect(edit, &r);
    // The middle of the scroll bar, moved into window coordinates by subtracting the window's
    // top-left corner.
    const POINT bar{(info.rcScrollBar.left + info.rcScrollBar.right) / 2 - r.left,
                    (info.rcScrollBar.top + info.rcScrollBar.bottom) / 2 - r.top};
    auto check = [&](const char* after) {
        WindowPixels pixels(edit);
        // (40, 0) is on the top frame; the other point is the middle of the scroll bar's shaft.
        const COLORREF frame = pixels.at(40, 0), shaft = pixels.at(bar.x, bar.y);
        // The skinned frame has more blue than red by over 8, while the system's border would not.
        EXPECT_GT(blue_of(frame), red_of(frame) + 8) << after << ": the skinned frame, not the system's grey border "
                                                     << std::hex << frame;
        // The system's shaft is grey, its blue and red within 8 of each other.
        EXPECT_LE(std::abs(blue_of(shaft) - red_of(shaft)), 8) << after << ": the system's scroll bar, not the face "
                                                               << std::hex << shaft;
    };
    // A full repaint, a frame-only WM_NCPAINT and a hover frame paint are three paths that redraw
    // the frame; after each the frame must stay skinned and the scroll bar stay the system's.
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    check("a full repaint");
    SendMessageW(edit, WM_NCPAINT, 1, 0);
    check("a frame repaint");
    paint_edit_frame(edit, false, true);
    check("a hover");
}
