/*
 * The dialog is built from a fixed table of controls on a 360 by 476 window, and its three buttons
 * are hooked. After each click the settings in force are read again through refresh. The two
 * toggles go through change_remote, so the server is already started, moved or stopped when
 * refresh shows the result. A phone address, when there is one, feeds both its label and the QR
 * view, and an empty one hides the code.
 */
#include "remote/remote_dialog.h"

#include "board/main_window.h"
#include "board/program.h"
#include "board/second_window_skin.h"
#include "remote/own_addresses.h"
#include "remote/qr_view.h"
#include "remote/remote_control.h"

namespace {

constexpr int window_x = 60, window_y = 40, window_width = 360, window_height = 476;
constexpr DWORD window_style = WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr int qr_side = 200;

namespace name {
constexpr const char* state = "状态";
constexpr const char* toggle = "开关";
constexpr const char* lan = "局域网";
constexpr const char* local_address = "本机地址";
constexpr const char* phone_address = "手机地址";
constexpr const char* qr = "二维码";
constexpr const char* osc = "OSC";
constexpr const char* hint = "提示";
constexpr const char* close = "关闭";
}  // namespace name

const ControlSpec dialog_controls[] = {
    {name::state, ControlKind::transparent_label, 16, 34, 328, 22, ""},
    {name::toggle, ControlKind::button, 16, 62, 156, 26, ""},
    {name::lan, ControlKind::button, 188, 62, 156, 26, ""},
    {name::local_address, ControlKind::transparent_label, 16, 98, 328, 22, ""},
    {name::phone_address, ControlKind::transparent_label, 16, 122, 328, 40, ""},
    {name::qr, ControlKind::picture_box, (window_width - qr_side) / 2, 168, qr_side, qr_side, ""},
    {name::osc, ControlKind::transparent_label, 16, 376, 328, 22, ""},
    {name::hint, ControlKind::transparent_label, 16, 398, 328, 36, ""},
    {name::close, ControlKind::button, 120, 440, 120, 26, "关闭"},
};

std::string base_address(const std::string& host, int port) { return "http://" + host + ":" + std::to_string(port) + "/"; }

}  // namespace

RemoteDialog::RemoteDialog() = default;
RemoteDialog::~RemoteDialog() = default;

bool RemoteDialog::create_for(HWND owner) {
    if (!create("远程控制", window_x, window_y, window_width, window_height, window_style, owner)) return false;
    for (const ControlSpec& spec : dialog_controls) add_control(spec);
    // QrView subclasses the picture box, so it can only be made once the controls exist.
    qr_ = std::make_unique<QrView>(control(name::qr));
    on_click(name::toggle, [this] {
        change_remote([](RemoteSettings& s) { s.enabled = !s.enabled; });
        refresh();
    });
    on_click(name::lan, [this] {
        change_remote([](RemoteSettings& s) { s.lan = !s.lan; });
        refresh();
    });
    on_click(name::close, [this] { close(); });
    skin_second_window(hwnd());
    refresh();
    return true;
}

std::string RemoteDialog::phone_address() const {
    const RemoteSettings s = remote_settings();
    // Only a server that is on, open to the LAN and holding a token has a phone address.
    if (!s.enabled || !s.lan || s.token.empty()) return {};
    const std::string host = lan_address();
    if (host.empty()) return {};
    return base_address(host, s.port) + "?token=" + s.token;
}

void RemoteDialog::refresh() {
    const RemoteSettings s = remote_settings();
    std::string state = "远程控制：已关闭";
    // On but not serving: the stored problem, such as a taken port, is shown in place of a state.
    if (s.enabled) state = remote_serving() ? (s.lan ? "远程控制：已开启（本机和局域网）" : "远程控制：已开启（仅本机）") : remote_problem();
    set_caption(name::state, state);
    set_caption(name::toggle, s.enabled ? "关闭远程控制" : "开启远程控制");
    set_caption(name::lan, s.lan ? "只允许本机访问" : "允许局域网访问");
    // The local address is shown even while the server is off, with the port it would use.
    set_caption(name::local_address, "本机：" + base_address("127.0.0.1", s.port));
    const std::string phone = phone_address();
    if (!phone.empty()) set_caption(name::phone_address, "手机（同一局域网）：" + phone);
    else if (s.lan && s.enabled) set_caption(name::phone_address, "本机没有局域网地址");
    else set_caption(name::phone_address, "允许局域网访问后，手机扫描二维码即可打开");
    // An empty phone address hides the QR box, so the code appears only when there is something to
    // scan.
    qr_->set_text(phone);
    set_caption(name::osc, s.osc_on() ? "OSC：UDP 端口 " + std::to_string(s.osc_port) : "OSC：已关闭");
    set_caption(name::hint, s.lan ? "地址中的令牌相当于密码，只给信任的设备。" : "");
}

void open_remote_dialog() {
    HWND owner = program().main_window->hwnd();
    RemoteDialog dialog;
    // When creation fails, nothing is shown and no modal loop runs.
    if (dialog.create_for(owner)) dialog.run_modal(owner);
}
