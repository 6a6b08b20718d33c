#pragma once
// A window laid out and skinned as the main window's effect pages, for the benches that measure
// them: the tab control "选择夹1" with 20 effect buttons "音效N" per page in the board's grid, the
// window attached to the skin and the pages skinned as a framed container (the caller shows it).
#include <windows.h>

#include <functional>
#include <string>

#include "core/forms/form.h"
#include "skin/window/skin_engine.h"

inline constexpr int effect_buttons_per_page = 20, effect_button_columns = 5;
inline constexpr int effect_button_width = 90, effect_button_height = 40;
inline constexpr const char* effect_pages_name = "选择夹1";

// `caption` gives button n (1-based) its caption; `add_more` adds the window's other children before
// the skin takes it over.
inline void make_effect_pages_window(Form& window, SkinEngine& engine, int pages,
                                     const std::function<std::string(int)>& caption,
                                     const std::function<void(HWND)>& add_more = {}) {
    constexpr int column_step = 118, row_step = 48, left = 27, top = 22;
    window.create("澜汐音效软件", 50, 50, 625, 685, WS_POPUP | WS_MINIMIZEBOX | WS_CLIPCHILDREN, nullptr);
    window.add_control({effect_pages_name, ControlKind::tab_control, 0, 109, 625, 232, ""});
    for (int page = 0; page < pages; ++page) {
        window.add_page(effect_pages_name, std::to_string(page + 1));
        for (int b = 0; b < effect_buttons_per_page; ++b) {
            const int n = page * effect_buttons_per_page + b + 1;
            window.add_control({"音效" + std::to_string(n), ControlKind::button, left + column_step * (b % effect_button_columns),
                                top + row_step * (b / effect_button_columns), effect_button_width, effect_button_height,
                                caption(n), effect_pages_name, page});
        }
    }
    if (add_more) add_more(window.hwnd());
    AttachOptions options;
    options.caption_height = 25;
    options.resizable = false;
    engine.attach_window(window.hwnd(), options);
    ContainerOptions framed;
    framed.framed = true;
    engine.skin_tab_control(window.control(effect_pages_name), framed);
}
