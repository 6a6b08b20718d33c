#pragma once
// The main window "澜汐音效软件": 120 effect buttons on six pages, the device list, the volume
// slider, the progress bar and the transport and hotkey buttons.
#include "core/forms/form.h"
#include "core/forms/popup_menu.h"

class MainWindow : public Form {
public:
    static constexpr int effect_slots = 120;
    static constexpr int slots_per_page = 20;

    // Creates the window and its controls at their design places, runs the created procedure and
    // shows the window.
    bool load();

    // The context menu "菜单" of the slot buttons.
    PopupMenu& context_menu() { return context_menu_; }

    // The name of the effect button of slot 1 to 120 ("音效1" ... "音效120").
    static std::string effect_button_name(int slot);

private:
    void create_controls();
    void connect_events();
    void run_created_procedure();
    void fill_device_list();

    PopupMenu context_menu_;
};

// The navigation bar's click routine: items 1 to 6 select pages 0 to 5 of the effect tab control.
void on_nav_item(int item);
