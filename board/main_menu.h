#pragma once
// The main menu behind the caption's "主菜单" button: one table of entries, each a caption and the
// kind of item it makes (a command, an on/off item, a submenu of choices). The menu is built afresh
// from the table each time it opens, so it lists the devices and checks the settings in force; an
// entry is one line of the table.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class MainWindow;
class PopupMenu;

// Puts an entry into the menu under its caption.
using MenuEntryMaker = std::function<void(PopupMenu& menu, std::string_view caption)>;

struct MainMenuEntry {
    std::string_view caption;
    MenuEntryMaker add;
};

// One choice of a submenu: checked when it is the one in force.
struct MenuChoice {
    std::string caption;
    bool chosen = false;
    std::function<void()> choose;
};

// An item that runs `run`.
MenuEntryMaker command_entry(std::function<void()> run);
// An item checked while `is_on`; choosing it sets the opposite.
MenuEntryMaker toggle_entry(std::function<bool()> is_on, std::function<void(bool)> set);
// A submenu of the choices `list` gives when the menu opens.
MenuEntryMaker choice_entry(std::function<std::vector<MenuChoice>()> list);

// The entries, in the order the menu shows them.
const std::vector<MainMenuEntry>& main_menu_entries();
// Adds an entry at the menu's end, once per caption: for the commands of the layers above the board.
void add_main_menu_entry(MainMenuEntry entry);
// Fills an empty menu with the entries.
void build_main_menu(PopupMenu& menu);

// Makes the main window's "主菜单" caption button open the menu under it.
void connect_main_menu(MainWindow& window);
