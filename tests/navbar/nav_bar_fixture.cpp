/*
 * Sets up a 640 by 200 skinned window, adds a picture-box host for the bar, and gives tests a
 * green picture for the items. attach_six attaches the bar to that host, adds the six captioned
 * toggle items with the first selected, and records each click's item in clicks. blue_pixels
 * counts clearly blue pixels of the bar's back buffer; nav_test_caption_colour, 0xFF0000 in
 * COLORREF's BGR order, is pure blue.
 */
#include "tests/navbar/nav_bar_fixture.h"

#include "tests/common/message_pump.h"

namespace {

constexpr int window_width = 640, window_height = 200;
constexpr int picture_side = 64;

}  // namespace

void NavBarFixture::SetUp() {
    SkinFixture::SetUp();
    ThemeOptions theme;
    // A single-colour picture stretched over the background leaves every background pixel the same
    // grey.
    theme.picture = solid_picture(picture_side, picture_side, nav_test_grey);
    theme.picture_mode = picture_stretched;
    engine->set_theme(theme);
    open_window(window_width, window_height);
    host = form().add_control({"图片框1", ControlKind::picture_box, 8, 29, 616, 80, ""});
    picture = solid_picture(picture_side, picture_side, nav_test_green);
}

void NavBarFixture::attach_six(int mode, NavOrientation orientation) {
    NavHostOptions options;
    options.caption_colour = nav_test_caption_colour;
    options.selection_mode = mode;
    options.orientation = orientation;
    bar.attach_host(host, nav_test_default_width, nav_test_item_height, options);
    for (size_t i = 0; i < nav_test_captions.size(); ++i) {
        NavItemOptions item;
        item.caption = item.tip = nav_test_captions[i];
        item.toggle = true;
        if (i == 0) item.selected = true;
        item.width = nav_test_item_width;
        item.height = nav_test_item_height;
        bar.add_item(picture, item);
    }
    // Each click appends the item's index, so tests can check both which items fired and how many
    // times.
    bar.set_click_routine([this](int item) { clicks.push_back(item); });
}

int NavBarFixture::blue_pixels(const RECT& box, int margin) const {
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const COLORREF c = pixel(x, y);
            // Blue must exceed red and green each by more than margin; with the default 60,
            // neither the 0x80 grey nor the green pictures count.
            if (blue_of(c) > red_of(c) + margin && blue_of(c) > green_of(c) + margin) ++count;
        }
    return count;
}
