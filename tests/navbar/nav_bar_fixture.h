#pragma once
// A navigation bar on a picture box of a skinned test window whose background is one flat grey, so
// that every pixel the bar paints shows against it.
#include <string>
#include <vector>

#include "navbar/nav_bar.h"
#include "tests/skin/skin_fixture.h"

inline constexpr COLORREF nav_test_grey = 0x808080;
inline constexpr COLORREF nav_test_green = 0x00C000;  // the items' pictures
inline constexpr COLORREF nav_test_caption_colour = 0xFF0000;
inline constexpr int nav_test_item_width = 98, nav_test_item_height = 80, nav_test_default_width = 99;
inline const std::vector<std::string> nav_test_captions = {"主持专用", "M C 喊 麦", "搞笑音效",
                                                           "人物音效", "生活音效", "自定音效"};

class NavBarFixture : public SkinFixture {
protected:
    void SetUp() override;

    // The program's six items on the host, in `mode`, laid out in `orientation`.
    void attach_six(int mode = 1, NavOrientation orientation = NavOrientation::horizontal);
    // Renders the whole bar as its first paint does.
    void render() { bar.render_bar(); }

    void mouse(UINT message, POINT p) {
        SendMessageW(host, message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    void click(POINT p) {
        mouse(WM_LBUTTONDOWN, p);
        mouse(WM_LBUTTONUP, p);
    }
    void timer_tick() { SendMessageW(host, WM_TIMER, nav_fade_timer_id, 0); }
    POINT centre(int item) const {
        const RECT r = bar.get_item_rect(item);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    COLORREF pixel(int x, int y) const { return GetPixel(bar.back_buffer(), x, y); }
    // Pixels of the box (in host coordinates) whose blue stands out over red and green by `margin`.
    int blue_pixels(const RECT& box, int margin = 60) const;

    HWND host = nullptr;
    std::vector<uint8_t> picture;
    std::vector<int> clicks;
    NavBar bar;
};
