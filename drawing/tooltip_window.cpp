/*
 * Wraps a common-controls tooltip window owned by another window. The constructor registers the
 * class once and creates the tooltip. The tool calls send TTM_ messages that name a tool by owner
 * and id, and destroy ends the window together with the font set on it. Before each new text the
 * tooltip's font is checked against that text and replaced when it lacks glyphs. The object keeps
 * that font alive while the tooltip uses it. A move hands over window, owner and font, which
 * leaves the source with nothing to destroy.
 */
#include "drawing/tooltip_window.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "core/platform/installed_fonts.h"
#include "core/platform/live_objects.h"
#include "core/text/utf16.h"

namespace drawing {
namespace {

// The tool description every version of the common controls accepts.
TOOLINFOW tool_info(HWND owner, UINT_PTR id) {
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = owner;
    // Only owner and id are filled in here, because together they name the tool for every message
    // below.
    info.uId = id;
    return info;
}

// The tooltip class is registered by the common controls, which must be loaded first.
void register_tooltip_class() {
    // The static initialiser runs once, for the first tooltip made; a failed initialisation is not
    // tried again.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)registered;
}

}  // namespace

ToolTipWindow::ToolTipWindow(HWND owner, bool balloon) : owner_(owner) {
    register_tooltip_class();
    const DWORD style = TTS_ALWAYSTIP | (balloon ? TTS_BALLOON : 0);
    tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Only a window that was actually made is counted, which matches destroy: it reports a
    // destruction only for a handle it holds.
    if (tooltip_) live_objects::created(LiveKind::tooltip);
}

ToolTipWindow::~ToolTipWindow() { destroy(); }

ToolTipWindow::ToolTipWindow(ToolTipWindow&& other) noexcept
    : tooltip_(std::exchange(other.tooltip_, nullptr)),
      owner_(std::exchange(other.owner_, nullptr)),
      font_(std::move(other.font_)) {}

ToolTipWindow& ToolTipWindow::operator=(ToolTipWindow&& other) noexcept {
    if (this != &other) {
        destroy();
        tooltip_ = std::exchange(other.tooltip_, nullptr);
        owner_ = std::exchange(other.owner_, nullptr);
        font_ = std::move(other.font_);
    }
    return *this;
}

void ToolTipWindow::destroy() {
    if (!tooltip_) return;
    // An owned window goes with its owner: when the owner was destroyed first, so was the tooltip.
    if (IsWindow(tooltip_)) DestroyWindow(tooltip_);
    tooltip_ = nullptr;
    live_objects::destroyed(LiveKind::tooltip);
    font_.reset();
}

void ToolTipWindow::fit_font_to(std::string_view text) {
    auto current = reinterpret_cast<HFONT>(SendMessageW(tooltip_, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    // WM_GETFONT returns null while the tooltip draws with the system font, so in that case the
    // system's message font is the starting point.
    if (!current || !GetObjectW(current, sizeof font, &font)) font = system_message_font();
    UniqueFont readable = readable_font(font, text);
    // When no better font is found, the tooltip keeps its current one.
    if (!readable) return;
    SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(readable.get()), FALSE);
    font_ = std::move(readable);  // the one it replaces is no longer the tooltip's
}

bool ToolTipWindow::add_tool(const RECT& area, std::string_view text, UINT_PTR id) {
    fit_font_to(text);
    std::wstring wide = to_utf16(text);  // the control keeps its own copy
    TOOLINFOW info = tool_info(owner_, id);
    // With TTF_SUBCLASS the tooltip watches the owner's mouse messages itself; relay_mouse passes
    // on the ones it cannot see.
    info.uFlags = TTF_SUBCLASS;
    info.rect = area;
    info.lpszText = wide.data();
    return SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void ToolTipWindow::delete_tool(UINT_PTR id) {
    TOOLINFOW info = tool_info(owner_, id);
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolTipWindow::move_tool(UINT_PTR id, const RECT& area) {
    TOOLINFOW info = tool_info(owner_, id);
    info.rect = area;
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolTipWindow::set_text(UINT_PTR id, std::string_view text) {
    fit_font_to(text);
    std::wstring wide = to_utf16(text);
    TOOLINFOW info = tool_info(owner_, id);
    info.lpszText = wide.data();
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolTipWindow::relay_mouse(UINT message, POINT client_point) {
    // The message carries the point in client coordinates in lParam, while pt gets the cursor in
    // screen coordinates, as a queued message would.
    MSG msg{owner_, message, 0, MAKELPARAM(client_point.x, client_point.y), static_cast<DWORD>(GetMessageTime()), {}};
    GetCursorPos(&msg.pt);
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void ToolTipWindow::set_background_colour(COLORREF colour) {
    SendMessageW(tooltip_, TTM_SETTIPBKCOLOR, colour, 0);
}

void ToolTipWindow::set_text_colour(COLORREF colour) { SendMessageW(tooltip_, TTM_SETTIPTEXTCOLOR, colour, 0); }

void ToolTipWindow::set_max_width(int width) { SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, width); }

}  // namespace drawing
