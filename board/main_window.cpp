#include "board/main_window.h"

#include <utility>

#include "audio/audio_engine.h"
#include "board/board_events.h"
#include "board/board_names.h"
#include "board/command_path.h"
#include "board/live_settings.h"
#include "board/page_heads.h"
#include "board/play_slot.h"
#include "board/program.h"
#include "navbar/nav_bar.h"

namespace {

constexpr int window_x = 50, window_y = 50, window_width = 625, window_height = 685;
// Borderless: the skin draws the frame. The minimise box lets the taskbar minimise it.
constexpr DWORD window_style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Posted to the window once it has been painted: the rest of the start.
constexpr UINT finish_start_message = WM_APP + 1;

}  // namespace

bool MainWindow::load(const Procedure& created_procedure, Procedure shown_procedure) {
    if (!create(main_window_title, window_x, window_y, window_width, window_height, window_style, nullptr)) return false;
    create_controls();
    connect_events();
    if (created_procedure) created_procedure(*this);
    ShowWindow(hwnd(), SW_SHOW);
    UpdateWindow(hwnd());
    shown_procedure_ = std::move(shown_procedure);
    // Posted messages come before input: a click or hotkey that arrives meanwhile waits for this.
    if (shown_procedure_) PostMessageW(hwnd(), finish_start_message, 0, 0);
    return true;
}

void MainWindow::finish_start() {
    if (shown_procedure_) std::exchange(shown_procedure_, nullptr)(*this);
}

void MainWindow::connect_events() {
    for (int s = slot::first_effect; s <= slot::last_effect; ++s) {
        const std::string button = control::effect_button(s);
        // A hold effect sounds from the press to the release; any other plays at the click.
        on_click(button, [s] {
            if (!effect_choices(s).hold) run_command(Command{CommandKind::play, s});
        });
        on_press(button, [s] {
            if (effect_choices(s).hold) run_command(Command{CommandKind::press, s});
        }, [s] { run_command(Command{CommandKind::release, s}); });
    }
    // Escape is "停止" (a second one during the fade cuts at once); the keys do what they did before.
    watch_keys([](int key_code, int modifiers) {
        if (key_code == VK_ESCAPE && modifiers == 0) run_command(Command{CommandKind::stop});
    });
    on_click(control::stop_button, [] { run_command(Command{CommandKind::stop}); });
    on_click(control::continue_button, [] { run_command(Command{CommandKind::resume}); });
    on_change(control::volume_slider, [this] { program().audio_engine->set_volume(value(control::volume_slider)); });
    on_timer(control::progress_timer, [] { on_progress_tick(); });
    on_timer(control::banner_timer, [this] { banner_.tick(); });
    on_message(finish_start_message, [this](WPARAM, LPARAM, LRESULT*) {
        finish_start();
        return true;
    });
    on_message(WM_DESTROY, [](WPARAM, LPARAM, LRESULT*) {
        PostQuitMessage(0);
        return false;
    });
}

void MainWindow::fill_device_list() {
    AudioEngine& audio = *program().audio_engine;
    for (int i = 1; i <= audio.device_count(); ++i) add_item(control::device_list, audio.device_name(i), i);
}

void on_nav_item(int item) {
    if (item < 1 || item > slot::pages) return;
    // A page switched through the tab strip selects its item, which reports here: it is shown already.
    MainWindow& window = *program().main_window;
    if (window.value(control::effect_pages) != item - 1) window.set_value(control::effect_pages, item - 1);
    // A page shown by a command selects its item too (the selection reports here again, the page
    // shown): a click on the item selected before then goes back to its page.
    if (NavBar* bar = program().nav_bar; bar && !bar->is_item_selected(item)) bar->set_item_selected(item, true);
    keep_page_heads(item - 1);
    notify_board_changed();
}
