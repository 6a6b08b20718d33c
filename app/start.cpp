#include "app/start.h"

#include <array>
#include <vector>

#include "app/command_hand_over.h"
#include "app/deployment.h"
#include "board/board_names.h"
#include "board/command_path.h"
#include "board/live_settings.h"
#include "board/main_menu.h"
#include "board/main_window.h"
#include "board/program.h"
#include "core/backup/board_restore.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "editing/board_backup_commands.h"
#include "editing/context_menu.h"
#include "hotkeys/connect_hotkeys.h"
#include "hotkeys/reload_slots.h"
#include "navbar/nav_bar.h"
#include "ptt/connect_push_to_talk.h"
#include "remote/connect_remote.h"
#include "skin/controls/control_pass.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

namespace {

constexpr UINT banner_period_ms = 5000;
constexpr int main_caption_height = 25;
constexpr int opaque_lists = 0;  // the list alpha: controls show the skinned background unveiled
constexpr std::array<const char*, slot::pages> nav_captions = {"主持专用", "M C 喊 麦", "搞笑音效",
                                                               "人物音效", "生活音效", "自定音效"};
constexpr COLORREF nav_caption_colour = 0xFF0000;
constexpr int nav_default_item_width = 99, nav_item_width = 98, nav_item_height = 80;

// The skin: the background picture stretched over the window, transparent controls, a caption that
// moves the window (which is not sized by the user), main-menu, minimise and close buttons, and the effect pages
// as a framed container.
void skin_main_window(MainWindow& window) {
    control_skins::install_control_skins();
    SkinEngine& skin = *program().main_skin;
    ThemeOptions theme;
    const auto background = carried_file(IDR_BACKGROUND_JPEG);
    theme.picture.assign(background.begin(), background.end());
    theme.picture_mode = picture_stretched;
    skin.set_theme(theme);
    skin.set_control_options(true, opaque_lists);
    AttachOptions options;
    options.caption_height = main_caption_height;
    options.caption_active = true;
    options.resizable = false;
    options.help_button = false;
    options.menu_button = true;
    options.caption_text_shown = true;
    skin.attach_window(window.hwnd(), options);
    // The effect pages: a framed container whose 120 buttons are skinned with it.
    ContainerOptions pages;
    pages.framed = true;
    skin.skin_tab_control(window.control(control::effect_pages), pages);
}

// The page switcher: one item per page with its icon, the first page selected, blue captions. A
// page switched through the tab strip selects its item too, so the bar never shows another page
// and a click on the item that was selected before is reported.
void fill_navigation_bar(MainWindow& window) {
    NavBar& bar = *program().nav_bar;
    NavHostOptions host;
    host.caption_colour = nav_caption_colour;
    host.selection_mode = 1;
    bar.attach_host(window.control(control::navigation_box), nav_default_item_width, nav_item_height, host);
    for (int page = 0; page < slot::pages; ++page) {
        const auto icon = carried_file(IDR_NAV_ICON_1 + page);
        NavItemOptions item;
        item.caption = item.tip = nav_captions[static_cast<size_t>(page)];
        item.layout = NavLayout::picture_above;
        item.has_dropdown = false;
        if (page == 0) item.selected = true;
        item.width = nav_item_width;
        item.height = nav_item_height;
        bar.add_item(std::vector<uint8_t>(icon.begin(), icon.end()), item);
    }
    bar.set_click_routine(on_nav_item);
    window.on_change(control::effect_pages, [&window, &bar] {
        const int item = window.value(control::effect_pages) + 1;
        if (!bar.is_item_selected(item)) bar.set_item_selected(item, true);
    });
}

void run_created_procedure(MainWindow& window) {
    skin_main_window(window);
    connect_command_path(window);
    connect_command_hand_over(window);
    connect_main_menu(window);
    connect_board_backup(window);
    fill_navigation_bar(window);
    connect_hotkeys(window);
    connect_effect_editing(window);
    // Before the store is looked at: a restore that did not complete gives the old board back whole.
    recover_board_restore(program().run_directory);
    deploy_default_store(program().run_directory);
    deploy_effect_archive(program().run_directory);
    banner_state = 1;
    window.set_timer_period(control::banner_timer, banner_period_ms);
    window.fill_device_list();
    connect_live_settings(window);
    connect_push_to_talk(window);
    connect_remote_control(window);
    show_board();
}

// What the first paint does not need: the hidden pages' buttons (skinned as the shown page's), the
// hotkeys registered, the shown page's effects made ready to play, the board's slow files prepared.
void run_shown_procedure(MainWindow& window) {
    window.make_later_controls();
    program().main_skin->skin_new_controls(window.control(control::effect_pages));
    arm_board();
    run_start_command();
}

}  // namespace

bool load_main_window(MainWindow& window) { return window.load(run_created_procedure, run_shown_procedure); }
