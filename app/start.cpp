#include "app/start.h"

#include "app/deployment.h"
#include "board/board_names.h"
#include "board/main_window.h"
#include "board/program.h"
#include "editing/context_menu.h"
#include "hotkeys/connect_hotkeys.h"
#include "hotkeys/reload_slots.h"

namespace {

constexpr UINT banner_period_ms = 5000;

void run_created_procedure(MainWindow& window) {
    connect_hotkeys(window);
    connect_effect_editing(window);
    deploy_default_store(program().run_directory);
    deploy_effect_archive(program().run_directory);
    banner_state = 1;
    window.set_timer_period(control::banner_timer, banner_period_ms);
    window.fill_device_list();
    window.set_value(control::device_list, 0);
    reload_slots();
}

}  // namespace

bool load_main_window(MainWindow& window) { return window.load(run_created_procedure); }
