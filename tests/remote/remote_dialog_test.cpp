// "远程控制…": the dialog turns the server on and off and lets the LAN in, shows the addresses with
// the token, and paints the phone address as a QR code (read back from its pixels).
#include <gtest/gtest.h>

#include <algorithm>

#include "board/main_window.h"
#include "core/platform/file_io.h"
#include "remote/own_addresses.h"
#include "remote/qr_view.h"
#include "remote/remote_control.h"
#include "remote/remote_dialog.h"
#include "tests/common/message_pump.h"
#include "tests/common/program_fixture.h"
#include "tests/remote/loopback_client.h"

namespace {

class RemoteDialogTest : public ProgramFixture {
protected:
    void prepare_run_directory() override {
        ProgramFixture::prepare_run_directory();
        port = free_loopback_port(SOCK_STREAM);
        // The server gets a free port and OSC is off. The remote section does not enable the
        // server, so the dialog opens with it closed.
        const std::string ini = "[remote]\r\nport=" + std::to_string(port) + "\r\nosc_port=0\r\n";
        write_file(run_dir.path() + L"\\settings.ini", std::span(reinterpret_cast<const uint8_t*>(ini.data()), ini.size()));
    }
    void TearDown() override {
        // Remote settings go back to their defaults before the program ends.
        change_remote([](RemoteSettings& s) { s = RemoteSettings{}; });
        ProgramFixture::TearDown();
    }
    int port = 0;
};

TEST_F(RemoteDialogTest, ItTurnsTheServerOnAndLetsTheLanInWithTheToken) {
    RemoteDialog dialog;
    ASSERT_TRUE(dialog.create_for(window->hwnd()));
    ShowWindow(dialog.hwnd(), SW_SHOWNOACTIVATE);
    EXPECT_EQ("远程控制：已关闭", dialog.caption("状态"));
    EXPECT_FALSE(remote_serving());
    EXPECT_FALSE(IsWindowVisible(dialog.control("二维码")));

    // The switch starts the server for this machine alone, so a request with no token gets 200.
    SendMessageW(dialog.control("开关"), BM_CLICK, 0, 0);
    EXPECT_TRUE(remote_serving());
    EXPECT_EQ("远程控制：已开启（仅本机）", dialog.caption("状态"));
    EXPECT_EQ("本机：http://127.0.0.1:" + std::to_string(port) + "/", dialog.caption("本机地址"));
    EXPECT_EQ(200, http_request(port, "GET /api/state").status);

    // Letting the LAN in issues a 32-character token, and from then on the request without it gets
    // 401.
    SendMessageW(dialog.control("局域网"), BM_CLICK, 0, 0);
    const std::string token = remote_settings().token;
    ASSERT_EQ(32u, token.size());
    EXPECT_EQ(401, http_request(port, "GET /api/state").status);
    EXPECT_EQ(200, http_request(port, "GET /api/state?token=" + token).status);
    const std::string lan = lan_address();
    // A machine with no LAN address shows a message in place of the phone address, and no code is
    // checked.
    if (lan.empty()) {
        EXPECT_EQ("本机没有局域网地址", dialog.caption("手机地址"));
    } else {
        const std::string phone = "http://" + lan + ":" + std::to_string(port) + "/?token=" + token;
        EXPECT_EQ(phone, dialog.phone_address());
        EXPECT_EQ("手机（同一局域网）：" + phone, dialog.caption("手机地址"));
        // The code on screen: the top-left finder's dark centre, and the light quiet zone around it.
        HWND box = dialog.control("二维码");
        ASSERT_TRUE(IsWindowVisible(box));
        UpdateWindow(box);
        const QrCode& code = dialog.qr()->code();
        ASSERT_FALSE(code.empty());
        RECT area;
        GetClientRect(box, &area);
        // Modules are square and the code is centred in the box. For example, with 33 modules in
        // all and a 300×280 client area, pixels = 280 / 33 = 8, left = (300 - 264) / 2 = 18 and
        // top = (280 - 264) / 2 = 8.
        const int modules = code.size() + 2 * kQrQuietZone, pixels = std::min(area.right, area.bottom) / modules;
        const int left = (area.right - pixels * modules) / 2, top = (area.bottom - pixels * modules) / 2;
        HDC dc = GetDC(box);
        // Samples the centre pixel of module (x, y), counted from the code's top-left corner, so
        // negative values fall in the quiet zone.
        auto module_colour = [&](int x, int y) {
            return GetPixel(dc, left + (x + kQrQuietZone) * pixels + pixels / 2, top + (y + kQrQuietZone) * pixels + pixels / 2);
        };
        // Module (3, 3) is the middle of the top-left finder and must be dark; module (-2, -2)
        // lies in the quiet zone and must be light.
        EXPECT_EQ(RGB(0, 0, 0), module_colour(3, 3));
        EXPECT_EQ(RGB(255, 255, 255), module_colour(-2, -2));
        EXPECT_EQ(RGB(255, 255, 255), module_colour(1, 1));  // the finder's light ring
        ReleaseDC(box, dc);
    }

    SendMessageW(dialog.control("开关"), BM_CLICK, 0, 0);
    EXPECT_FALSE(remote_serving());
    EXPECT_EQ("远程控制：已关闭", dialog.caption("状态"));
    // With the server off the connection fails, so http_request reports status 0.
    EXPECT_EQ(0, http_request(port, "GET /api/state").status);
    dialog.close();
}

}  // namespace
