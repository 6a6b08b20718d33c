/*
 * Starts a fresh engine for each test, and tears down in order: forms are destroyed before the
 * engine goes, and the shared skin_state theme and options are reset to their defaults so no test
 * sees another's.
 */
#include "tests/skin/skin_fixture.h"

#include "drawing/bitmap.h"
#include "drawing/colour.h"
#include "drawing/graphics.h"
#include "tests/common/message_pump.h"

void SkinFixture::SetUp() {
    engine = std::make_unique<SkinEngine>();
    skin_start();
}

void SkinFixture::TearDown() {
    for (auto& f : forms) f->destroy();
    forms.clear();
    // Lets the destroy messages run while the engine still exists.
    pump_messages_for(0);
    engine.reset();
    skin_state().theme = SkinTheme{};
    skin_state().options = ControlSkinOptions{};
}

int SkinFixture::open_window(int width, int height, DWORD extra_style, const AttachOptions& options) {
    auto f = std::make_unique<Form>();
    EXPECT_TRUE(f->create("测试窗口", 100, 100, width, height, WS_POPUP | WS_CLIPCHILDREN | extra_style, nullptr));
    engine->attach_window(f->hwnd(), options);
    ShowWindow(f->hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(f->hwnd());
    forms.push_back(std::move(f));
    // Pumps so the first paint reaches the back buffer before the index is returned.
    pump_messages_for(0);
    return window_index_of(forms.back()->hwnd());
}

std::vector<uint8_t> solid_picture(int width, int height, COLORREF colour) {
    drawing::Bitmap bitmap(width, height);
    drawing::Graphics(bitmap).clear(drawing::argb_from_colorref(colour));
    return bitmap.save_png();
}
