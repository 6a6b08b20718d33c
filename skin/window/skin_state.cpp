#include "skin/window/skin_state.h"

namespace {

// The program's icon group, by number first and then by name.
constexpr int caption_icon_resource = 129;
constexpr wchar_t caption_icon_name[] = L"DEFAULT_ICON";
constexpr int caption_icon_size = 16;  // the nearest icon image to the 17 x 17 it is drawn at

HICON load_caption_icon() {
    HINSTANCE module = GetModuleHandleW(nullptr);
    auto load = [module](const wchar_t* name) {
        return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, caption_icon_size, caption_icon_size, 0));
    };
    HICON icon = load(MAKEINTRESOURCEW(caption_icon_resource));
    return icon ? icon : load(caption_icon_name);
}

}  // namespace

SkinState& skin_state() {
    static SkinState state;
    return state;
}

void skin_start() {
    SkinState& s = skin_state();
    if (!s.gdiplus) s.gdiplus.emplace();
    if (!s.caption_icon) s.caption_icon.reset(load_caption_icon());
    s.first_size_pending = true;
    const bool alpha_set = s.options.list_alpha_set;
    s.options = ControlSkinOptions{};
    s.options.list_alpha_set = alpha_set;
}

void skin_end() {
    SkinState& s = skin_state();
    s.caption_icon.reset();
    s.gdiplus.reset();
}
