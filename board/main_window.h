#pragma once
// The main window "澜汐音效软件": 120 effect buttons on six pages, the device list, the volume
// slider, the progress bar and the transport and hotkey buttons.
#include <functional>

#include "core/forms/form.h"
#include "board/banner.h"
#include "core/forms/popup_menu.h"

inline constexpr std::string_view main_window_title = "澜汐音效软件";

class MainWindow : public Form {
public:
    using Procedure = std::function<void(MainWindow&)>;
    // Creates the window and its controls at their design places, connects playing and the
    // transport, runs `created_procedure` (the rest of the program hooks itself in there), shows the
    // window and paints it, then posts `shown_procedure`: what the first paint does not need runs
    // from the message loop, before any click or key the user gives the window.
    bool load(const Procedure& created_procedure, Procedure shown_procedure = {});
    // Runs the shown procedure now if it has not run yet: for a caller that has no message loop.
    void finish_start();

    // The context menu "菜单" of the slot buttons.
    PopupMenu& context_menu() { return context_menu_; }

    // Fills the device list with the audio engine's devices, their numbers as item values.
    void fill_device_list();

    // The animated banner in 图片框2.
    Banner& banner() { return banner_; }

private:
    void create_controls();
    void connect_events();

    Procedure shown_procedure_;  // posted by load, run once
    PopupMenu context_menu_;
    Banner banner_;
};

// The navigation bar's click routine: items 1 to 6 select pages 0 to 5 of the effect tab control.
void on_nav_item(int item);

// The caption a control of the main window has as designed, before the board puts anything on it:
// "停止" for the stop button, empty for an effect button.
std::string designed_caption(std::string_view control_name);
