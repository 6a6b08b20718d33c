#pragma once
// A popup menu whose items run their handlers when chosen; items may carry a check mark, and a
// submenu hangs under an item of its own.
#include <windows.h>

#include "core/platform/gdi_owners.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PopupMenu {
public:
    PopupMenu() = default;
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    void add_item(std::string_view caption, std::function<void()> handler);
    // An item with a check mark while `checked` says so; asked each time the menu opens.
    void add_check_item(std::string_view caption, std::function<bool()> checked, std::function<void()> handler);
    // An item greyed (and not chosen by choose()) while `enabled` says no; asked each time the menu opens.
    void add_enabled_item(std::string_view caption, std::function<bool()> enabled, std::function<void()> handler);
    // Whether item `index` can be chosen now.
    bool item_enabled(int index) const;
    // An item that opens a submenu; the submenu lives as long as this menu.
    PopupMenu& add_submenu(std::string_view caption);
    // Pops the menu up at a screen point, owned by `owner`, and runs the chosen item's handler.
    void show(HWND owner, POINT screen);
    // Runs item `index` (0-based) as if the user had chosen it.
    void choose(int index);
    int item_count() const { return static_cast<int>(items_.size()); }
    std::string item_caption(int index) const;
    // Whether item `index` would show a check mark now.
    bool item_checked(int index) const;
    // The submenu of item `index`; null when it has none.
    PopupMenu* submenu(int index) const;
    // The first item with this caption; -1 when none has it.
    int find_item(std::string_view caption) const;

private:
    struct Item {
        std::string caption;
        std::function<void()> handler;
        std::function<bool()> checked;
        std::unique_ptr<PopupMenu> submenu;
        UINT command = 0;
        std::function<bool()> enabled;  // null: always
    };
    HMENU handle();
    // A command id unique in the whole tree of menus, so that a choice in a submenu is told apart.
    UINT next_command();
    void refresh_checks();
    bool run_command(UINT command);

    std::vector<Item> items_;
    UniqueMenu menu_;              // the top menu's; a submenu's handle is destroyed with its parent's
    HMENU submenu_handle_ = nullptr;
    PopupMenu* root_ = this;
    UINT last_command_ = 0;        // the top menu's counter
};
