/*
 * Tests of how lists, up-downs, headers and toolbars are skinned, checked on real controls made in
 * the fixture's topmost window and read back from the screen. Grab copies a window's on-screen
 * pixels so that two moments can be compared, and mouse feeds mouse messages straight to a
 * control's procedure. The tests first check which controls the pass takes, by class and style,
 * and the properties it records on them. They then check faces at rest and when hovered, pressed
 * or focused, translucency, redraw scheduling and toolbars skinned twice. Finally, they check that
 * repeated hovers and destroyed controls leave the live-object total, the snapshot count and the
 * skin count where they were.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "core/platform/live_objects.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/headers.h"
#include "skin/controls/list_controls.h"
#include "skin/controls/toolbars.h"
#include "skin/controls/updowns.h"
#include "skin/window/background_snapshot.h"
#include "tests/common/message_pump.h"
#include "tests/skin_controls/control_skin_fixture.h"

using namespace control_skins;

namespace {

// The alpha that translucent_lists hands to the engine; the translucent-face checks test colour
// ranges, not this exact value.
constexpr int list_alpha = 160;

// The pixels of a window (its whole window area or its client area) as they are on the screen.
class Grab {
public:
    // The screen's pixels are read one by one with GetPixel, so the result is only the control's
    // own face while nothing lies over it, which the fixture's topmost window provides.
    Grab(HWND window, bool whole_window) {
        // Whole-window rectangles are shifted to the origin so that both cases index from (0, 0)
        // and right/bottom serve as width/height; a client rectangle already starts at (0, 0).
        RECT r;
        if (whole_window) {
            GetWindowRect(window, &r);
            OffsetRect(&r, -r.left, -r.top);
        } else {
            GetClientRect(window, &r);
        }
        width_ = r.right;
        height_ = r.bottom;
        // The window DC reaches the non-client frame and edges, which the frame and up-down tests
        // need; the client DC starts inside them.
        HDC dc = whole_window ? GetWindowDC(window) : GetDC(window);
        pixels_.resize(static_cast<size_t>(width_ * height_));
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) pixels_[static_cast<size_t>(y * width_ + x)] = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
    }
    // Row-major index into the copy; callers keep x and y inside width() and height().
    COLORREF at(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels of the rectangle that differ from the other picture's.
    int differences(const Grab& other, const RECT& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += at(x, y) != other.at(x, y);
        return n;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<COLORREF> pixels_;
};

// SendMessageW runs the control's (skinned) procedure before returning, so a Grab taken on the
// next line already shows the new state; the real pointer stays in the screen corner where the
// fixture put it. x and y are client coordinates, and MK_LBUTTON is set only for a button-down.
void mouse(HWND control, UINT message, int x, int y) {
    SendMessageW(control, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

class ListSkinTest : public ControlSkinTest {
protected:
    // The common-control classes (list views, tree views, headers, toolbars, up-downs, tabs, date
    // pickers, IP address fields) are registered before any test creates one.
    void SetUp() override {
        ControlSkinTest::SetUp();
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES};
        InitCommonControlsEx(&classes);
    }
    // Turns translucent lists on; tests call it before making their windows, and no shown code
    // turns it off again within a test.
    void translucent_lists() { engine->set_control_options(true, list_alpha); }

    // inner is a push button inside toolbar; plain has no children, which decides whether a
    // toolbar also becomes a container.
    struct Toolbars {
        HWND window, toolbar, inner, plain;
    };
    // A window with a toolbar holding a push button and, below it, a toolbar without children.
    Toolbars make_toolbars() {
        Toolbars t{};
        constexpr DWORD style = CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
        t.window = make_window([&](HWND p) {
            t.toolbar = child(p, TOOLBARCLASSNAMEW, style, 10, 40, 300, 40);
            t.inner = child(t.toolbar, L"BUTTON", BS_PUSHBUTTON, 200, 5, 80, 30, L"键");
            t.plain = child(p, TOOLBARCLASSNAMEW, style, 10, 100, 300, 40);
        });
        return t;
    }
    // The attached window's index, which find_in_family, find_container, the skinning calls and
    // the owner-index property are compared against.
    int index_of(HWND window) { return window_index_of(window); }
};

// One row of the pass table: a class and style, the family it should join, whether it joins at
// all, and whether an up-down lies horizontally.
struct Joining {
    const wchar_t* cls;
    DWORD style;
    Family family;
    bool joins;
    bool horizontal;
};

}  // namespace

TEST_F(ListSkinTest, ThePassTakesListsUpDownsAndHeadersByClassAndStyle) {
    // An owner-drawn list box still joins, a list view with one more style bit does not, and a
    // toolbar is not taken by this pass.
    const Joining table[] = {
        {WC_LISTBOXW, LBS_NOTIFY, Family::list, true, false},
        {WC_LISTBOXW, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, Family::list, true, false},
        {WC_LISTVIEWW, LVS_REPORT, Family::list, true, false},
        {WC_LISTVIEWW, LVS_REPORT | 0x10, Family::list, false, false},
        {WC_TREEVIEWW, TVS_HASLINES, Family::list, true, false},
        {WC_IPADDRESSW, 0, Family::list, true, false},
        {DATETIMEPICK_CLASSW, 0, Family::list, true, false},
        {UPDOWN_CLASSW, 0, Family::updown, true, false},
        {UPDOWN_CLASSW, UDS_HORZ, Family::updown, true, true},
        {WC_HEADERW, HDS_BUTTONS, Family::header, true, false},
        {TOOLBARCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE, Family::toolbar, false, false},
    };
    // Each row gets a window of its own, so every joined control is the first record in that
    // window.
    for (const Joining& j : table) {
        HWND control = nullptr;
        HWND window = make_window([&](HWND p) { control = child(p, j.cls, j.style, 10, 40, 150, 60); });
        // Class names are wide strings, so the pointer is printed to tell the rows apart.
        SCOPED_TRACE(testing::Message() << "class " << static_cast<const void*>(j.cls) << " style " << std::hex << j.style);
        const int w = index_of(window);
        ASSERT_NE(nullptr, control);
        EXPECT_EQ(j.joins, find_in_family(w, control, j.family) > 0);
        if (!j.joins) continue;
        EXPECT_EQ(1, int_property(control, skin_property::window_index)) << "the first empty record is taken";
        EXPECT_EQ(w, int_property(control, skin_property::owner_index));
        // A non-zero value shows that the control's earlier window procedure was recorded when the
        // skin took it over.
        EXPECT_NE(0, int_property(control, skin_property::previous_procedure));
        ASSERT_NE(nullptr, find_skin(control));
        const UpDownSkin* updown = find_skin<UpDownSkin>(control);  // only up-downs lie horizontally
        EXPECT_EQ(j.horizontal, updown != nullptr && updown->horizontal);
    }
}

// A combo box's drop list is its own window rather than the combo's child, and a list view's
// header is a child the caller never made; both must be found through their owners.
TEST_F(ListSkinTest, DropListsAndListViewHeadersJoinThroughTheirOwners) {
    HWND combo = nullptr, drawn_combo = nullptr, list_view = nullptr;
    HWND window = make_window([&](HWND p) {
        combo = child(p, WC_COMBOBOXW, CBS_DROPDOWNLIST, 10, 40, 120, 200);
        drawn_combo = child(p, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 140, 40, 120, 200);
        list_view = child(p, WC_LISTVIEWW, LVS_REPORT, 10, 100, 200, 100);
    });
    const int w = index_of(window);
    // CB_GETCOMBOBOXINFO is the way to reach the drop-list window, which is not among the combo's
    // children.
    auto drop_list = [](HWND c) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        SendMessageW(c, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info.hwndList;
    };
    ASSERT_NE(nullptr, drop_list(combo));
    EXPECT_NE(combo, GetAncestor(drop_list(combo), GA_PARENT)) << "the drop list is no child of the combo box";
    EXPECT_GT(find_in_family(w, drop_list(combo), Family::list), 0);
    // The owner-drawn combo is otherwise like the first one, yet its drop list is left alone.
    EXPECT_EQ(0, find_in_family(w, drop_list(drawn_combo), Family::list)) << "an owner-drawn drop list";
    HWND header = FindWindowExW(list_view, nullptr, WC_HEADERW, nullptr);
    ASSERT_NE(nullptr, header);
    EXPECT_GT(find_in_family(w, header, Family::header), 0);
    EXPECT_GT(find_in_family(w, list_view, Family::list), 0);
}

// Each control's own text background is set inside the make_window callback, before the window is
// attached. With translucency on, the skin replaces it with CLR_NONE; with translucency off, it
// stays. The false case runs first because translucency stays on once set.
TEST_F(ListSkinTest, TranslucentListsDrawTheirItemsWithoutABackgroundColour) {
    constexpr COLORREF own = 0x0000C0;
    for (bool translucent : {false, true}) {
        if (translucent) translucent_lists();
        HWND list_view = nullptr, tree = nullptr;
        make_window([&](HWND p) {
            list_view = child(p, WC_LISTVIEWW, LVS_REPORT, 10, 40, 150, 100);
            tree = child(p, WC_TREEVIEWW, 0, 170, 40, 150, 100);
            SendMessageW(list_view, LVM_SETTEXTBKCOLOR, 0, own);
            SendMessageW(tree, TVM_SETBKCOLOR, 0, own);
        });
        SCOPED_TRACE(translucent);
        const auto expected = static_cast<LRESULT>(translucent ? CLR_NONE : own);
        EXPECT_EQ(expected, SendMessageW(list_view, LVM_GETTEXTBKCOLOR, 0, 0));
        EXPECT_EQ(expected, SendMessageW(tree, TVM_GETBKCOLOR, 0, 0));
    }
}

// The tree is made inside the tab, and the tab is skinned afterwards, so the tree joins through
// the container.
TEST_F(ListSkinTest, ATreeViewInAContainerIsRedrawnWholeWhenAnItemExpands) {
    HWND tab = nullptr, tree = nullptr;
    HWND window = make_window([&](HWND p) {
        tab = child(p, WC_TABCONTROLW, WS_CLIPCHILDREN, 10, 40, 300, 200);
        tree = child(tab, WC_TREEVIEWW, 0, 10, 30, 200, 150);
    });
    engine->skin_tab_control(tab);
    EXPECT_GT(find_in_family(index_of(window), tree, Family::list), 0) << "skinned through its container";
    // Pending paints are drained first so that each update region below comes from the
    // notification alone.
    pump_messages_for(0);
    for (UINT code : {TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, TVN_SELCHANGEDW}) {
        // Validating before every send means an update region afterwards was made by this
        // notification: expanding or expanded invalidates the tree, while a selection change does
        // not.
        ValidateRect(tree, nullptr);
        NMTREEVIEWW note{};
        note.hdr = {tree, 0, code};
        // The notification goes to the tab, the tree's parent, where a container sees its
        // children's WM_NOTIFY.
        SendMessageW(tab, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
        RECT update{};
        EXPECT_EQ(code != TVN_SELCHANGEDW, GetUpdateRect(tree, &update, FALSE) != FALSE) << code;
    }
}

// Column 0 is the outer edge and column 1 lies inside it; mid is a row halfway down the 100-pixel
// control, away from its corners.
TEST_F(ListSkinTest, TheListFrameShowsRestHoverAndFocus) {
    HWND list = nullptr;
    make_window([&](HWND p) { list = child(p, WC_LISTBOXW, LBS_NOTIFY, 20, 40, 150, 100, L"", WS_EX_CLIENTEDGE); });
    const int mid = 50;
    const Grab rest(list, true);
    mouse(list, WM_MOUSEMOVE, 20, 20);
    const Grab hovered(list, true);
    // The leave comes before the focus so that the focused picture carries no hover line.
    mouse(list, WM_MOUSELEAVE, 0, 0);
    SendMessageW(list, WM_SETFOCUS, 0, 0);
    const Grab focused(list, true);
    SendMessageW(list, WM_KILLFOCUS, 0, 0);
    const Grab again(list, true);
    // At rest: a thin dark line round a frame of translucent white over the dark background.
    EXPECT_LT(brightness(rest.at(0, mid)), brightness(rest.at(1, mid)));
    EXPECT_FALSE(accent_tinted(rest.at(0, mid))) << std::hex << rest.at(0, mid);
    EXPECT_GT(brightness(rest.at(1, mid)), brightness(picture_colour) + 150) << "the frame's translucent white";
    // Hovered: the 2-pixel accent line inside the edge.
    EXPECT_TRUE(accent_tinted(hovered.at(1, mid))) << std::hex << hovered.at(1, mid);
    EXPECT_FALSE(accent_tinted(rest.at(1, mid)));
    // Focused: the 1-pixel accent line on the edge.
    EXPECT_TRUE(accent_tinted(focused.at(0, mid))) << std::hex << focused.at(0, mid);
    EXPECT_FALSE(accent_tinted(focused.at(1, mid)));
    EXPECT_EQ(rest.at(0, mid), again.at(0, mid)) << "back at rest";
}

// Each control is sampled at (70, 60) of its client area, away from any item since the lists are
// empty. Without list alpha every face is the system window colour; with it, list boxes and list
// views show the background under white, tree views show the background alone, and owner-drawn
// list boxes keep the system face.
TEST_F(ListSkinTest, TheListFaceIsTranslucentOnlyWithListAlpha) {
    enum Face { system_face, translucent_face, background_only };
    struct Case {
        const wchar_t* cls;
        DWORD style;
        Face with_list_alpha;
    };
    const Case table[] = {
        {WC_LISTBOXW, LBS_NOTIFY, translucent_face},
        {WC_LISTVIEWW, LVS_REPORT | LVS_NOCOLUMNHEADER, translucent_face},
        {WC_TREEVIEWW, 0, background_only},
        {WC_LISTBOXW, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, system_face},  // the owner paints it
    };
    for (bool translucent : {false, true}) {
        if (translucent) translucent_lists();
        for (const Case& t : table) {
            HWND list = nullptr;
            make_window([&](HWND p) { list = child(p, t.cls, t.style, 20, 40, 150, 100, L"", WS_EX_CLIENTEDGE); });
            // The erase is included because the translucent and background faces are painted as
            // the background is erased.
            RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            const COLORREF c = Grab(list, false).at(70, 60);
            SCOPED_TRACE(testing::Message() << "list alpha " << translucent << ", style " << std::hex << t.style << ": " << c);
            switch (translucent ? t.with_list_alpha : system_face) {
            case system_face: EXPECT_TRUE(close_to(c, GetSysColor(COLOR_WINDOW), 4)); break;
            case translucent_face:
                EXPECT_GT(blue_of(c), red_of(c) + 10) << "the dark blue background shows through";
                // Brighter than the dark background yet short of white: the background blended
                // under translucent white.
                EXPECT_GT(brightness(c), brightness(picture_colour) + 150) << "under white";
                EXPECT_LT(brightness(c), 3 * 250);
                break;
            case background_only: EXPECT_TRUE(close_to(c, picture_colour, 12)); break;
            }
        }
    }
}

// Seven items in a 60-pixel list box overflow it, so the down arrow moves the list.
TEST_F(ListSkinTest, AnArrowKeyRedrawsTheTranslucentFaceOnceTheListHasMoved) {
    translucent_lists();
    HWND list = nullptr;
    make_window([&](HWND p) { list = child(p, WC_LISTBOXW, LBS_NOTIFY, 20, 40, 150, 60, L"", WS_EX_CLIENTEDGE); });
    for (const wchar_t* item : {L"一", L"二", L"三", L"四", L"五", L"六", L"七"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    pump_messages_for(0);
    // The key press makes the skin post list_redraw_message to the list itself. The test takes
    // that message off the queue, validates the list, then dispatches it, so any update region
    // comes from the redraw handler.
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    MSG redraw{};
    ASSERT_TRUE(PeekMessageW(&redraw, list, list_redraw_message, list_redraw_message, PM_REMOVE)) << "posted to itself";
    ValidateRect(list, nullptr);
    DispatchMessageW(&redraw);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(list, &update, FALSE)) << "the whole face is drawn again";
    // After the key is released, the same posted message is pumped until it has been handled, and
    // this time it must leave nothing to paint.
    SendMessageW(list, WM_KEYUP, VK_DOWN, 0);
    ValidateRect(list, nullptr);
    PostMessageW(list, list_redraw_message, 0, 0);
    pump_messages_until([&] { return !PeekMessageW(&redraw, list, list_redraw_message, list_redraw_message, PM_NOREMOVE); }, 1000);
    EXPECT_FALSE(GetUpdateRect(list, &update, FALSE)) << "no key held, nothing to redraw";
}

TEST_F(ListSkinTest, TheHoveredHalfOfAnUpDownLightsAloneAndDarkensWhileHeld) {
    struct Case {
        DWORD style;
        int w, h;
    };
    // A vertical 20 x 40 and a horizontal 40 x 20 up-down. For the vertical one the pointer goes
    // to (10, 30), the first half is {0, 0, 20, 19} and the second is {0, 20, 20, 40}.
    for (const Case& c : {Case{0, 20, 40}, Case{UDS_HORZ, 40, 20}}) {
        HWND updown = nullptr;
        make_window([&](HWND p) { updown = child(p, UPDOWN_CLASSW, c.style, 20, 40, c.w, c.h); });
        const bool horizontal = c.style & UDS_HORZ;
        SCOPED_TRACE(horizontal);
        // The second half's point, and the halves as rectangles.
        const int x = horizontal ? 3 * c.w / 4 : c.w / 2, y = horizontal ? c.h / 2 : 3 * c.h / 4;
        // The first half short of the line where the halves meet, which both outlines touch.
        const RECT first = horizontal ? RECT{0, 0, c.w / 2 - 1, c.h} : RECT{0, 0, c.w, c.h / 2 - 1};
        // The second half keeps its full extent; only the first half is cut short of the shared
        // line.
        const RECT second = horizontal ? RECT{c.w / 2, 0, c.w, c.h} : RECT{0, c.h / 2, c.w, c.h};
        paint_updown(updown);
        const Grab rest(updown, true);
        mouse(updown, WM_MOUSEMOVE, x, y);
        const Grab hovered(updown, true);
        mouse(updown, WM_LBUTTONDOWN, x, y);
        const Grab held(updown, true);
        mouse(updown, WM_LBUTTONUP, x, y);
        mouse(updown, WM_MOUSELEAVE, 0, 0);
        const Grab left(updown, true);
        EXPECT_EQ(0, hovered.differences(rest, first)) << "the other half stays as it was";
        // A quarter of the whole control, 200 pixels here, is half of the hovered half's 400, so
        // most of that half must change.
        EXPECT_GT(hovered.differences(rest, second), (c.w * c.h) / 4) << "the hovered half lights";
        EXPECT_GT(held.differences(hovered, second), (c.w * c.h) / 4) << "held looks unlike hovered";
        EXPECT_EQ(0, held.differences(rest, first));
        // The held half starts in the accent colour where the hovered one starts white.
        const int near_x = second.left + 3, near_y = second.top + 3;
        // For the vertical case this samples (3, 23), just inside the held half's top-left corner,
        // where the held gradient's accent is less red than the hovered white.
        EXPECT_GT(red_of(hovered.at(near_x, near_y)), red_of(held.at(near_x, near_y)) + 20)
            << std::hex << hovered.at(near_x, near_y) << " " << held.at(near_x, near_y);
        // (The rounded corners' edge pixels blend with the background's own alpha, which is not kept.)
        EXPECT_EQ(0, left.differences(rest, RECT{2, 2, c.w - 2, c.h - 2})) << "the pointer gone, at rest again";
        // The arrows: solid black in the middle of each half.
        auto darkest = [&](const RECT& r) {
            // Starts at the largest brightness any pixel can have, so the first pixel lowers it.
            int d = 765;
            for (int yy = r.top; yy < r.bottom; ++yy)
                for (int xx = r.left; xx < r.right; ++xx) d = std::min(d, brightness(rest.at(xx, yy)));
            return d;
        };
        EXPECT_LT(darkest(first), 100);
        EXPECT_LT(darkest(second), 100);
    }
}

// A 16 x 16 image list holding one solid red picture.
class RedImages {
public:
    // The image list starts with room for one image and does not grow. Each 32-bit pixel is stored
    // in memory as blue, green, red, alpha, so 0xFFFF0000 is opaque red.
    RedImages() : list_(ImageList_Create(16, 16, ILC_COLOR32, 1, 0)) {
        std::vector<DWORD> red(16 * 16, 0xFFFF0000);
        HBITMAP picture = CreateBitmap(16, 16, 1, 32, red.data());
        // The image list keeps its own copy of the bitmap, so the bitmap is deleted straight away.
        ImageList_Add(list_, picture, nullptr);
        DeleteObject(picture);
    }
    ~RedImages() { ImageList_Destroy(list_); }
    // Copying is deleted because the destructor destroys the list; two copies would destroy it
    // twice.
    RedImages(const RedImages&) = delete;
    RedImages& operator=(const RedImages&) = delete;
    HIMAGELIST get() const { return list_; }

private:
    HIMAGELIST list_;
};

// Inserts count text columns, each width pixels wide, at positions 0 onwards. They carry an image
// only when image is 0 or more.
void add_columns(HWND header, int count, int width, int image = -1) {
    for (int i = 0; i < count; ++i) {
        // A mutable buffer, because pszText is a non-const pointer.
        wchar_t text[] = L"名称";
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | (image >= 0 ? HDI_IMAGE : 0);
        item.cxy = width;
        item.pszText = text;
        item.fmt = HDF_LEFT | HDF_STRING | (image >= 0 ? HDF_IMAGE : 0);
        item.iImage = image;
        SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

TEST_F(ListSkinTest, HeaderItemsShowStyleHoverPressSeparatorAndText) {
    HWND buttons = nullptr, plain = nullptr;
    make_window([&](HWND p) {
        buttons = child(p, WC_HEADERW, HDS_BUTTONS | HDS_HORZ, 10, 40, 300, 24);
        plain = child(p, WC_HEADERW, HDS_HORZ, 10, 80, 300, 24);
        add_columns(buttons, 2, 120);
        add_columns(plain, 2, 120);
    });
    paint_header(buttons);
    paint_header(plain);
    const Grab rest(buttons, true), flat(plain, true);
    // With 120-pixel items the first runs from 0 to 120 and the second from 120 to 240; both
    // rectangles keep clear of the text at the left and of the separators near the edges.
    const RECT first_item{60, 0, 115, 24}, second_item{125, 0, 240, 24};
    // Buttons and plain items have different gradients.
    EXPECT_NE(rest.at(100, 20), flat.at(100, 20));
    // The separator at the item's right edge: darker than the face beside it at the top.
    EXPECT_LT(brightness(rest.at(119, 2)), brightness(rest.at(116, 2)));
    // The text: black marks in the item's left part.
    int ink = 0;
    for (int x = 4; x < 40; ++x)
        for (int y = 2; y < 22; ++y) ink += brightness(rest.at(x, y)) < 150;
    EXPECT_GT(ink, 10);
    // Beyond the last item: the background alone.
    EXPECT_TRUE(close_to(rest.at(280, 12), picture_colour, 12)) << std::hex << rest.at(280, 12);

    // The point (100, 12) lies inside the first item, so only that item may change.
    mouse(buttons, WM_MOUSEMOVE, 100, 12);
    const Grab hovered(buttons, true);
    EXPECT_GT(hovered.differences(rest, first_item), 200) << "the hovered item";
    EXPECT_EQ(0, hovered.differences(rest, second_item)) << "the other item";
    mouse(buttons, WM_LBUTTONDOWN, 100, 12);
    const Grab pressed(buttons, true);
    mouse(buttons, WM_LBUTTONUP, 100, 12);
    EXPECT_GT(pressed.differences(hovered, first_item), 200) << "pressed looks unlike hovered";
    // Row 21 is near the bottom, where the pressed gradient ends in white.
    EXPECT_GT(brightness(pressed.at(100, 21)), brightness(hovered.at(100, 21)) + 30) << "pressed ends in white";

    mouse(plain, WM_MOUSEMOVE, 100, 12);
    const Grab plain_hovered(plain, true);
    EXPECT_EQ(0, plain_hovered.differences(flat, RECT{0, 0, 300, 24})) << "plain items do not light";
}

// The image list is attached before the column is inserted, and the column asks for image 0, the
// red square.
TEST_F(ListSkinTest, AListViewHeaderShowsItsIconsAndWidensItsLastColumn) {
    RedImages images;
    HWND list_view = nullptr, header = nullptr;
    make_window([&](HWND p) {
        list_view = child(p, WC_LISTVIEWW, LVS_REPORT, 10, 40, 300, 120);
        header = FindWindowExW(list_view, nullptr, WC_HEADERW, nullptr);
        SendMessageW(header, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(images.get()));
        add_columns(header, 1, 100, 0);
    });
    ASSERT_NE(nullptr, header);
    paint_header(header);
    const Grab picture(header, true);
    int red = 0;
    // Only the first 40 columns are searched; the 16 x 16 icon gives up to 256 red pixels, and
    // more than 100 are required.
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < picture.height(); ++y) {
            const COLORREF c = picture.at(x, y);
            red += red_of(c) > 200 && green_of(c) < 60 && blue_of(c) < 60;
        }
    EXPECT_GT(red, 100) << "the item's icon";
    // x = 250 lies well past the 100-pixel column, so an item face there means the last column was
    // stretched to the right edge.
    const COLORREF beyond = picture.at(250, picture.height() / 2);
    EXPECT_FALSE(close_to(beyond, picture_colour, 30)) << "the last item reaches the right edge: " << std::hex << beyond;
    EXPECT_TRUE(close_to(beyond, picture.at(80, picture.height() / 2), 8)) << std::hex << beyond;
}

TEST_F(ListSkinTest, AToolbarPaintsOverTheBackgroundAndHandsItToItsChildren) {
    translucent_lists();
    const auto [window, toolbar, inner, plain_toolbar] = make_toolbars();
    const int w = index_of(window);
    // Toolbars are skinned by this call, not by the control pass, as the pass table shows.
    skin_toolbars(w, window);
    EXPECT_GT(find_in_family(w, toolbar, Family::toolbar), 0);
    // The plain toolbar holds the second toolbar record, and the owner and procedure properties
    // show it is subclassed.
    EXPECT_EQ(2, int_property(plain_toolbar, skin_property::toolbar_index));
    EXPECT_EQ(w, int_property(plain_toolbar, skin_property::toolbar_owner_index));
    EXPECT_NE(0, int_property(plain_toolbar, skin_property::toolbar_procedure));
    EXPECT_GT(find_container(w, toolbar), 0) << "a toolbar with children is a container";
    EXPECT_EQ(0, find_container(w, plain_toolbar));
    EXPECT_GT(find_in_family(w, inner, Family::button), 0) << "its children are skinned";
    // The toolbar with children is also a container, but it paints its own face, so the container
    // does not paint one behind it.
    EXPECT_FALSE(find_skin<ContainerSkin>(toolbar)->skin_background) << "the container leaves the toolbar's face to the toolbar";

    // The plain toolbar's client area shows the background colour (within 12) rather than a button
    // face.
    RedrawWindow(plain_toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const Grab face(plain_toolbar, false);
    EXPECT_TRUE(close_to(face.at(150, 20), picture_colour, 12)) << "the background, not the button face: " << std::hex
                                                               << face.at(150, 20);
    RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const Grab button(inner, false);
    // The child button's face is drawn over the toolbar's background: brighter than the dark blue
    // and still bluish.
    EXPECT_GT(brightness(button.at(40, 25)), brightness(picture_colour) + 60) << "the child button's translucent face";
    EXPECT_GT(blue_of(button.at(40, 25)), red_of(button.at(40, 25)));
}

TEST_F(ListSkinTest, AToolbarSkinnedTwiceKeepsItsOwnProcedureBelowTheSkins) {
    translucent_lists();
    const auto [window, toolbar, inner, plain_toolbar] = make_toolbars();
    const int w = index_of(window);
    // Each pass records the toolbars again; a second pass must not subclass over its own
    // procedure.
    skin_toolbars(w, window);
    skin_toolbars(w, window);
    for (HWND t : {plain_toolbar, toolbar}) {
        // Else the skin's procedure would pass every message on to itself, for ever.
        ASSERT_NE(GetWindowLongPtrW(t, GWLP_WNDPROC), int_property(t, skin_property::toolbar_procedure));
        // No buttons were added, so 0 proves that messages still reach the toolbar's own procedure
        // through the skin.
        EXPECT_EQ(0, SendMessageW(t, TB_BUTTONCOUNT, 0, 0));
    }
    EXPECT_EQ(4, int_property(plain_toolbar, skin_property::toolbar_index)) << "recorded again, as each pass does";
    // Both toolbars must still paint as after a single pass.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(close_to(Grab(plain_toolbar, false).at(150, 20), picture_colour, 12));
    EXPECT_GT(brightness(Grab(inner, false).at(40, 25)), brightness(picture_colour) + 60);
}

TEST_F(ListSkinTest, AToolbarSkinnedThroughTheSkinHandsItsTintToItsChildren) {
    translucent_lists();
    const auto [window, toolbar, inner, plain_toolbar] = make_toolbars();
    ToolbarOptions options;
    options.tint_colour = 0x0000FF;  // red
    options.tint_alpha = 200;
    // skin_toolbar returns the toolbar's first child, or null for a toolbar without children, yet
    // it still subclasses the plain one.
    EXPECT_EQ(inner, engine->skin_toolbar(toolbar, options)) << "its first child";
    EXPECT_EQ(nullptr, engine->skin_toolbar(plain_toolbar));
    EXPECT_NE(0, int_property(plain_toolbar, skin_property::toolbar_procedure));
    RedrawWindow(plain_toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(close_to(Grab(plain_toolbar, false).at(150, 20), picture_colour, 12)) << "the background, not the button face";
    RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const COLORREF face = Grab(inner, false).at(40, 25);
    // With a red tint at alpha 200, the child's face turns red rather than blue.
    EXPECT_GT(red_of(face), blue_of(face) + 40) << "the child's face over the toolbar's red tint " << std::hex << face;
}

TEST_F(ListSkinTest, TheLinesOfATranslucentListKeepTheirWhitePixels) {
    translucent_lists();
    HWND list = nullptr;
    make_window([&](HWND p) { list = child(p, WC_LISTBOXW, LBS_NOTIFY, 20, 40, 150, 100, L"", WS_EX_CLIENTEDGE); });
    // Selecting the first line makes it draw in white text, and the test checks that translucency
    // does not turn those white pixels into another colour.
    for (const wchar_t* line : {L"WWWW 一二三", L"second", L"third"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const Grab pixels(list, false);
    const auto line_height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    int white = 0;
    // Only exact white within the first line's height is counted.
    for (int y = 0; y < line_height; ++y)
        for (int x = 0; x < pixels.width(); ++x) white += pixels.at(x, y) == 0xFFFFFF;
    EXPECT_GT(white, 5) << "the selected line's white text";
    // (70, 80) lies below the three lines, where no item is drawn.
    const COLORREF face = pixels.at(70, 80);
    EXPECT_GT(blue_of(face), red_of(face) + 10) << "below the lines the background still shows through";
    EXPECT_LT(brightness(face), 3 * 250);
}

TEST_F(ListSkinTest, HoversPaintsAndDestroyedControlsLeaveNothingBehind) {
    translucent_lists();
    const HWND window = make_window([](HWND) {});
    const int w = index_of(window);
    struct Controls {
        HWND list, tree, updown, header_list, header;
    };
    // The controls are made in a window that is already attached, so run_control_pass has to be
    // called to skin them. The header is a list-view child and is destroyed with it.
    auto make = [&] {
        Controls c{};
        c.list = child(window, WC_LISTBOXW, LBS_NOTIFY, 10, 40, 120, 80, L"", WS_EX_CLIENTEDGE);
        SendMessageW(c.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"一"));
        c.tree = child(window, WC_TREEVIEWW, 0, 140, 40, 120, 80, L"", WS_EX_CLIENTEDGE);
        c.updown = child(window, UPDOWN_CLASSW, 0, 270, 40, 20, 40);
        c.header_list = child(window, WC_LISTVIEWW, LVS_REPORT, 10, 140, 250, 100);
        c.header = FindWindowExW(c.header_list, nullptr, WC_HEADERW, nullptr);
        add_columns(c.header, 2, 80);
        run_control_pass(w, window);
        return c;
    };
    // Odd and even rounds alternate the focus, the up-down half and the header item, so every
    // state is entered and left. Full redraws, frames included, repaint every face each round.
    auto round = [](const Controls& c, int i) {
        mouse(c.list, WM_MOUSEMOVE, 10, 10);
        SendMessageW(c.list, i % 2 ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
        mouse(c.list, WM_MOUSELEAVE, 0, 0);
        mouse(c.updown, WM_MOUSEMOVE, 10, i % 2 ? 5 : 35);
        mouse(c.updown, WM_LBUTTONDOWN, 10, 5);
        mouse(c.updown, WM_LBUTTONUP, 10, 5);
        mouse(c.updown, WM_MOUSELEAVE, 0, 0);
        mouse(c.header, WM_MOUSEMOVE, i % 2 ? 20 : 100, 5);
        mouse(c.header, WM_MOUSELEAVE, 0, 0);
        for (HWND h : {c.list, c.tree, c.header_list})
            RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pump_messages_for(0);
    };
    auto destroy = [](const Controls& c) {
        for (HWND h : {c.list, c.tree, c.updown, c.header_list}) DestroyWindow(h);
        pump_messages_for(0);
    };
    // A first set warms what the process keeps (decoded arrows, fonts of the system).
    Controls warm = make();
    for (int i = 0; i < 3; ++i) round(warm, i);
    destroy(warm);

    // The baseline is taken before the second set exists, so it must be reached again once those
    // controls are destroyed.
    const auto before = live_objects::total();
    const int snapshots = snapshot_count();
    const int skins = skinned_control_count();
    Controls c = make();
    for (int i = 0; i < 3; ++i) round(c, i);
    // A few rounds first, so that 300 more can be required to add nothing at all.
    const auto warmed = live_objects::total();
    for (int i = 0; i < 300; ++i) round(c, i);
    EXPECT_EQ(warmed, live_objects::total()) << "repeated hovers and paints";
    EXPECT_EQ(snapshots, snapshot_count());
    destroy(c);
    EXPECT_EQ(before, live_objects::total()) << "the controls took their objects with them";
    EXPECT_EQ(skins, skinned_control_count());
}
