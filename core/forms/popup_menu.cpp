#include "core/forms/popup_menu.h"

#include "core/text/utf16.h"

void PopupMenu::add_item(std::string_view caption, std::function<void()> handler) {
    if (!menu_) menu_.reset(CreatePopupMenu());
    items_.push_back({std::string(caption), std::move(handler)});
    AppendMenuW(menu_.get(), MF_STRING, items_.size(), to_utf16(caption).c_str());  // command id = index + 1
}

void PopupMenu::show(HWND owner, POINT screen) {
    if (!menu_) return;
    // The owner must be foreground, or the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    UINT chosen = static_cast<UINT>(TrackPopupMenu(menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x,
                                                   screen.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    if (chosen >= 1) choose(static_cast<int>(chosen) - 1);
}

void PopupMenu::choose(int index) {
    if (index >= 0 && index < item_count() && items_[static_cast<size_t>(index)].handler)
        items_[static_cast<size_t>(index)].handler();
}

std::string PopupMenu::item_caption(int index) const {
    return index >= 0 && index < item_count() ? items_[static_cast<size_t>(index)].caption : std::string();
}
