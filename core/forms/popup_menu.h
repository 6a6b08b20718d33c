#pragma once
// A popup menu whose items run their handlers when chosen.
#include <windows.h>

#include "core/platform/gdi_owners.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class PopupMenu {
public:
    PopupMenu() = default;
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    void add_item(std::string_view caption, std::function<void()> handler);
    // Pops the menu up at a screen point, owned by `owner`, and runs the chosen item's handler.
    void show(HWND owner, POINT screen);
    // Runs item `index` (0-based) as if the user had chosen it.
    void choose(int index);
    int item_count() const { return static_cast<int>(items_.size()); }
    std::string item_caption(int index) const;

private:
    struct Item {
        std::string caption;
        std::function<void()> handler;
    };
    std::vector<Item> items_;
    UniqueMenu menu_;
};
