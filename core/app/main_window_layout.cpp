// Where every control of the main window stands, as designed.
#include "core/app/main_window.h"

#include <array>

namespace {

// One caption per page of 选择夹1, added in this order, so page 0 is "主持音效" and page 5 "自定义音效".
constexpr std::array<const char*, 6> page_captions = {"主持音效", "mc喊麦专用", "搞笑音效", "人物类音效", "生活类音效", "自定义音效"};
// Five column x positions and four row y positions: 5 × 4 = 20 buttons, one page of
// slots_per_page.
constexpr std::array<int, 5> button_columns = {27, 145, 263, 381, 499};
constexpr std::array<int, 4> button_rows = {22, 70, 118, 166};

// Each entry gives name, kind, x, y, width, height and caption; the event wiring finds the
// buttons, slider and timers by these names.
const ControlSpec fixed_controls[] = {
    {"图片框1", ControlKind::picture_box, 8, 29, 616, 80, ""},
    {"选择夹1", ControlKind::tab_control, 0, 109, 625, 232, ""},
    {"标签1", ControlKind::transparent_label, 16, 350, 72, 20, "通道选择："},
    {"组合框1", ControlKind::combo_box, 88, 350, 320, 20, ""},
    {"标签2", ControlKind::transparent_label, 27, 379, 53, 20, "音  量："},
    {"滑块条1", ControlKind::slider, 80, 379, 328, 24, ""},
    {"标签3", ControlKind::transparent_label, 16, 406, 64, 20, "播放进度："},
    {"进度条1", ControlKind::progress_bar, 80, 411, 328, 16, ""},
    {"按钮3", ControlKind::button, 416, 350, 96, 32, "继续"},
    {"按钮4", ControlKind::button, 520, 350, 104, 32, "停止"},
    {"按钮2", ControlKind::button, 416, 398, 96, 32, "启用快捷键"},
    {"按钮1", ControlKind::button, 520, 398, 104, 32, "停用快捷键"},
    {"标签4", ControlKind::transparent_label, 328, 430, 40, 24, ""},
    {"图片框2", ControlKind::picture_box, 0, 440, 632, 248, ""},
};

}  // namespace

std::string MainWindow::effect_button_name(int slot) { return "音效" + std::to_string(slot); }

void MainWindow::create_controls() {
    for (const ControlSpec& spec : fixed_controls) add_control(spec);
    for (const char* caption : page_captions) add_page("选择夹1", caption);
    for (int slot = 1; slot <= effect_slots; ++slot) {
        int index = slot - 1;
        // For slot 27: index 26 is on page 1 at place 6, which is column 6 % 5 = 1 (x 145) and row
        // 6 / 5 = 1 (y 70).
        int page = index / slots_per_page;
        int on_page = index % slots_per_page;
        // Each button is 90 × 40 and placed on its page of 选择夹1.
        add_control({effect_button_name(slot), ControlKind::button, button_columns[on_page % 5],
                     button_rows[on_page / 5], 90, 40, "", "选择夹1", page});
    }
    // The volume runs from 1 to 100 and starts at 50; the slider's change handler passes its value
    // to the engine.
    set_range("滑块条1", 1, 100);
    set_value("滑块条1", 50);
    add_timer("时钟1");
    add_timer("时钟2");
}
