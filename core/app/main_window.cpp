/*
 * Builds the main window: it creates the borderless window and its controls, wires their events,
 * runs the created procedure and only then shows the window. Clicks on the 120 effect buttons play
 * their slot, 按钮4 and 按钮3 stop and resume the engine, the slider sets the volume, and 时钟1 drives
 * the progress bar. The created procedure deploys the store and the effect archive into the run
 * directory, fills and selects the device list, and reloads the slots.
 */
#include "core/app/main_window.h"

#include "audio/audio_engine.h"
#include "core/app/deployment.h"
#include "core/app/play_slot.h"
#include "core/app/program.h"
#include "editing/context_menu.h"
#include "hotkeys/connect_hotkeys.h"
#include "hotkeys/reload_slots.h"

namespace {

constexpr int window_x = 50, window_y = 50, window_width = 625, window_height = 685;
// Borderless: the skin draws the frame. The minimise box lets the taskbar minimise it.
constexpr DWORD window_style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

}  // namespace

bool MainWindow::load() {
    if (!create("澜汐音效软件", window_x, window_y, window_width, window_height, window_style, nullptr)) return false;
    create_controls();
    connect_events();
    run_created_procedure();
    ShowWindow(hwnd(), SW_SHOW);
    UpdateWindow(hwnd());
    return true;
}

void MainWindow::connect_events() {
    // Each handler captures its own slot by value, so button 音效7 plays slot 7.
    for (int slot = 1; slot <= effect_slots; ++slot) on_click(effect_button_name(slot), [slot] { play_slot(slot); });
    on_click("按钮4", [] { program().audio_engine->stop(); });
    on_click("按钮3", [] { program().audio_engine->resume(); });
    on_change("滑块条1", [this] { program().audio_engine->set_volume(value("滑块条1")); });
    on_timer("时钟1", [] { on_progress_tick(); });
    on_message(WM_DESTROY, [](WPARAM, LPARAM, LRESULT*) {
        // Destroying the main window ends the message loop and with it the run.
        PostQuitMessage(0);
        return false;
    });
    connect_hotkeys(*this);
    connect_effect_editing(*this);
}

void MainWindow::run_created_procedure() {
    // The deployments run before reload_slots, so the files they place are in the run directory
    // when the slots are reloaded.
    deploy_default_store(program().run_directory);
    deploy_effect_archive(program().run_directory);
    fill_device_list();
    // Selects the first entry of the device list.
    set_value("组合框1", 0);
    reload_slots();
}

void MainWindow::fill_device_list() {
    AudioEngine& audio = *program().audio_engine;
    // Devices are numbered from 1 to device_count; an engine with no devices leaves the list
    // empty.
    for (int i = 1; i <= audio.device_count(); ++i) add_item("组合框1", audio.device_name(i), i);
}

void on_nav_item(int item) {
    // Item 3 selects page 2; items outside 1 to 6 are ignored.
    if (item >= 1 && item <= 6) program().main_window->set_value("选择夹1", item - 1);
}
