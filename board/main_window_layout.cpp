// Where every control of the main window stands, as designed.
#include "board/main_window.h"

#include "board/board_names.h"

#include <array>

namespace {

// Six tab pages, in the order the tab control numbers them 0 to 5.
constexpr std::array<const char*, 6> page_captions = {"主持音效", "mc喊麦专用", "搞笑音效", "人物类音效", "生活类音效", "自定义音效"};
// Left edges of the five button columns, 118 px apart; with 90-px buttons that leaves 28 px
// between them.
constexpr std::array<int, 5> button_columns = {27, 145, 263, 381, 499};
// Top edges of the four rows, 48 px apart.
constexpr std::array<int, 4> button_rows = {22, 70, 118, 166};
constexpr int effect_button_width = 90, effect_button_height = 40;
constexpr int volume_minimum = 1, volume_maximum = 100, volume_at_start = 50;

// Added in this order before the buttons, so the banner box exists when create_controls attaches
// the banner; designed_caption reads captions from here too.
const ControlSpec fixed_controls[] = {
    {std::string(control::navigation_box), ControlKind::picture_box, 8, 29, 616, 80, ""},
    {std::string(control::effect_pages), ControlKind::tab_control, 0, 109, 625, 232, ""},
    {"标签1", ControlKind::transparent_label, 16, 350, 72, 20, "通道选择："},
    {std::string(control::device_list), ControlKind::combo_box, 88, 350, 320, 20, ""},
    {"标签2", ControlKind::transparent_label, 27, 379, 53, 20, "音  量："},
    {std::string(control::volume_slider), ControlKind::slider, 80, 379, 328, 24, ""},
    {"标签3", ControlKind::transparent_label, 16, 406, 64, 20, "播放进度："},
    {std::string(control::progress_bar), ControlKind::progress_bar, 80, 411, 328, 16, ""},
    {std::string(control::continue_button), ControlKind::button, 416, 350, 96, 32, "继续"},
    {std::string(control::stop_button), ControlKind::button, 520, 350, 104, 32, "停止"},
    {std::string(control::enable_hotkeys_button), ControlKind::button, 416, 398, 96, 32, "启用快捷键"},
    {std::string(control::disable_hotkeys_button), ControlKind::button, 520, 398, 104, 32, "停用快捷键"},
    {std::string(control::hotkey_feedback_label), ControlKind::transparent_label, 328, 430, 40, 24, ""},
    {std::string(control::banner_box), ControlKind::picture_box, 0, 440, 632, 248, ""},
};

}  // namespace

// Searches fixed_controls by name and returns the first match's caption.
std::string designed_caption(std::string_view control_name) {
    for (const ControlSpec& spec : fixed_controls)
        if (spec.name == control_name) return spec.caption;
    return {};  // an effect button
}

void MainWindow::create_controls() {
    for (const ControlSpec& spec : fixed_controls) add_control(spec);
    for (const char* caption : page_captions) add_page(control::effect_pages, caption);
    for (int s = slot::first_effect; s <= slot::last_effect; ++s) {
        // Slots map to pages in runs of slot::per_page: index 0 is the first button of page 0, and
        // index slot::per_page the first of page 1.
        int index = s - slot::first_effect;
        int page = index / slot::per_page;
        // on_page 7 stands in column 7 % 5 = 2 (x 263) and row 7 / 5 = 1 (y 70).
        int on_page = index % slot::per_page;
        // The first page is shown; the others' buttons are made after the first paint.
        add_control({control::effect_button(s), ControlKind::button, button_columns[on_page % button_columns.size()],
                     button_rows[on_page / button_columns.size()], effect_button_width, effect_button_height, "",
                     std::string(control::effect_pages), page},
                    page == 0 ? Making::now : Making::later);
    }
    // Range first, then value, so 50 lies within 1 to 100 when it is set.
    set_range(control::volume_slider, volume_minimum, volume_maximum);
    set_value(control::volume_slider, volume_at_start);
    add_timer(std::string(control::progress_timer));
    add_timer(std::string(control::banner_timer));
    // banner_box was added among the fixed controls at the top, so control() finds it here.
    banner_.attach(control(control::banner_box));
}
