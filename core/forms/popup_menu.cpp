/*
 * Builds a popup menu tree whose items carry handlers and optional checked and enabled predicates.
 * The root makes and owns its system menu handle, created on first use; each submenu keeps a
 * handle that is appended into its parent's menu. Every item takes its command id from the root's
 * counter, so ids are unique across the whole tree. show first refreshes check marks and graying
 * from the predicates and tracks the menu until a choice is made. run_command then searches the
 * tree depth-first for the chosen id and runs that item's handler only if the item is enabled.
 */
#include "core/forms/popup_menu.h"

#include "core/text/utf16.h"

HMENU PopupMenu::handle() {
    // A submenu returns the handle made for it in add_submenu; only the root creates one here.
    if (root_ != this) return submenu_handle_;
    if (!menu_) menu_.reset(CreatePopupMenu());
    return menu_.get();
}

UINT PopupMenu::next_command() { return ++root_->last_command_; }

void PopupMenu::add_item(std::string_view caption, std::function<void()> handler) {
    add_check_item(caption, nullptr, std::move(handler));
}

void PopupMenu::add_check_item(std::string_view caption, std::function<bool()> checked, std::function<void()> handler) {
    Item item{std::string(caption), std::move(handler), std::move(checked), nullptr, next_command()};
    AppendMenuW(handle(), MF_STRING, item.command, to_utf16(caption).c_str());
    items_.push_back(std::move(item));
}

void PopupMenu::add_enabled_item(std::string_view caption, std::function<bool()> enabled, std::function<void()> handler) {
    add_check_item(caption, nullptr, std::move(handler));
    // add_check_item has just pushed the new item, so back() is that item.
    items_.back().enabled = std::move(enabled);
}

bool PopupMenu::item_enabled(int index) const {
    if (index < 0 || index >= item_count()) return false;
    const Item& item = items_[static_cast<size_t>(index)];
    // An item without an enabled predicate counts as enabled.
    return !item.enabled || item.enabled();
}

PopupMenu& PopupMenu::add_submenu(std::string_view caption) {
    auto sub = std::make_unique<PopupMenu>();
    sub->root_ = root_;
    sub->submenu_handle_ = CreatePopupMenu();
    // Owned by this menu's handle from here on: DestroyMenu on the top menu destroys it too.
    AppendMenuW(handle(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub->submenu_handle_), to_utf16(caption).c_str());
    PopupMenu& result = *sub;
    // A submenu entry has no handler and command 0; run_command recurses into it rather than
    // matching its id.
    items_.push_back(Item{std::string(caption), nullptr, nullptr, std::move(sub), 0});
    return result;
}

void PopupMenu::refresh_checks() {
    for (Item& item : items_) {
        if (item.submenu) item.submenu->refresh_checks();
        else if (item.checked)
            CheckMenuItem(handle(), item.command, MF_BYCOMMAND | (item.checked() ? MF_CHECKED : MF_UNCHECKED));
        if (item.enabled) EnableMenuItem(handle(), item.command, MF_BYCOMMAND | (item.enabled() ? MF_ENABLED : MF_GRAYED));
    }
}

bool PopupMenu::run_command(UINT command) {
    for (int i = 0; i < item_count(); ++i) {
        Item& item = items_[static_cast<size_t>(i)];
        if (item.submenu) {
            if (item.submenu->run_command(command)) return true;
        } else if (item.command == command) {
            choose(i);
            return true;
        }
    }
    return false;
}

void PopupMenu::show(HWND owner, POINT screen) {
    if (items_.empty()) return;
    refresh_checks();
    // The owner must be foreground, or the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND to the
    // owner, and it returns 0 when the menu is dismissed. TPM_NONOTIFY keeps the menu's
    // notifications from the owner.
    UINT chosen = static_cast<UINT>(TrackPopupMenu(handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x,
                                                   screen.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    if (chosen >= 1) run_command(chosen);
}

void PopupMenu::choose(int index) {
    // Disabled items and items without a handler, such as submenu entries, do nothing when chosen.
    if (item_enabled(index) && items_[static_cast<size_t>(index)].handler)
        items_[static_cast<size_t>(index)].handler();
}

std::string PopupMenu::item_caption(int index) const {
    return index >= 0 && index < item_count() ? items_[static_cast<size_t>(index)].caption : std::string();
}

bool PopupMenu::item_checked(int index) const {
    if (index < 0 || index >= item_count()) return false;
    const Item& item = items_[static_cast<size_t>(index)];
    return item.checked && item.checked();
}

PopupMenu* PopupMenu::submenu(int index) const {
    return index >= 0 && index < item_count() ? items_[static_cast<size_t>(index)].submenu.get() : nullptr;
}

// Returns the index of the first item with this caption, or -1 when there is none. Submenus are
// not searched.
int PopupMenu::find_item(std::string_view caption) const {
    for (int i = 0; i < item_count(); ++i)
        if (items_[static_cast<size_t>(i)].caption == caption) return i;
    return -1;
}
