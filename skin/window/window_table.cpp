// The published numbering of the skinned windows: the table, its searches and its renumbering.
#include "skin/window/window_skin.h"

void set_int_property(HWND window, const wchar_t* name, intptr_t value) {
    SetPropW(window, name, reinterpret_cast<HANDLE>(value));
}

// A missing property reads as 0, which no window index uses, because indices start at 1.
intptr_t int_property(HWND window, const wchar_t* name) {
    return reinterpret_cast<intptr_t>(GetPropW(window, name));
}

WindowSkinTable& window_skin_table() {
    static WindowSkinTable table;
    return table;
}

WindowSkin* window_record(int window_index) {
    WindowSkinTable& table = window_skin_table();
    // Index 0 and any index past the end give null.
    if (window_index < 1 || window_index > static_cast<int>(table.size())) return nullptr;
    return table[static_cast<size_t>(window_index - 1)].get();
}

int find_window_record(HWND window) {
    if (!window) return 0;
    const WindowSkinTable& table = window_skin_table();
    // A linear search that returns the position plus one.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i]->window == window) return static_cast<int>(i + 1);
    return 0;
}

WindowSkin* find_window_skin(HWND window) {
    if (!window) return nullptr;
    for (const std::unique_ptr<WindowSkin>& skin : window_skin_table())
        if (skin->window == window) return skin.get();
    return nullptr;
}

int find_skinned_ancestor(HWND window) {
    // The search starts at the parent, so `window` itself is never tested. For a control in a
    // group box in skinned window 2, the group box is not found and the window is, giving 2.
    for (HWND parent = window ? GetParent(window) : nullptr; parent; parent = GetParent(parent))
        if (int index = find_window_record(parent)) return index;
    return 0;
}

int window_index_of(HWND window) {
    const auto index = static_cast<int>(int_property(window, skin_property::window_index));
    const WindowSkin* record = window_record(index);
    // A number is accepted only when the record it names holds this same window.
    return record && record->window == window ? index : 0;
}

WindowSkin& attach_skin(std::unique_ptr<WindowSkin> skin,
                        const std::function<void(WindowSkin& skin, int window_index)>& skin_controls) {
    WindowSkin& s = *skin;
    window_skin_table().push_back(std::move(skin));
    // The skin is appended, so its number is the new table size: with two skins already in the
    // table it becomes 3. skin_controls runs before install, so the controls take that number
    // before the window's messages reach the skin.
    const auto index = static_cast<int>(window_skin_table().size());
    if (skin_controls) skin_controls(s, index);
    s.attached = true;
    s.install();
    // The previous procedure exists only after install has subclassed the window.
    set_int_property(s.window, skin_property::previous_procedure, reinterpret_cast<intptr_t>(s.previous_procedure));
    set_int_property(s.window, skin_property::window_index, index);
    return s;
}

bool dock_child_window(HWND parent, HWND child, int top) {
    WindowSkin* r = find_window_skin(parent);
    if (!r || !child) return false;
    // A child that is already docked keeps its single entry and only its top changes.
    for (DockedChild& docked : r->docked_children)
        if (docked.window == child) {
            docked.top = top;
            return true;
        }
    r->docked_children.push_back({child, top});
    return true;
}

namespace {

void renumber_window_records() {
    const WindowSkinTable& table = window_skin_table();
    // Numbers follow table order, so after an erase every later window moves down one. Removing
    // window 2 of 4 makes the old 3 into 2 and the old 4 into 3. Their controls get the new number
    // in "Hw_FuID", and their toolbars get it in "Kj_FuID".
    for (size_t i = 0; i < table.size(); ++i) {
        const auto index = static_cast<intptr_t>(i + 1);
        const WindowSkin& record = *table[i];
        set_int_property(record.window, skin_property::window_index, index);
        record.controls.for_each_owned([index](const SkinnedControl& c) {
            if (c.window) set_int_property(c.window, skin_property::owner_index, index);
        });
        for (const SkinnedControl& c : record.controls.toolbars)
            if (c.window) set_int_property(c.window, skin_property::toolbar_owner_index, index);
    }
}

}  // namespace

void release_window_record(HWND window) {
    // A window's property list must be empty when it goes: the skin's own entries leave first.
    for (const wchar_t* name : {skin_property::window_index, skin_property::previous_procedure,
                                skin_property::back_buffer_bitmap, skin_property::first_back_buffer_bitmap})
        RemovePropW(window, name);
    WindowSkinTable& table = window_skin_table();
    if (int index = find_window_record(window)) {
        // The record is moved out before the erase, so it outlives its table slot.
        std::unique_ptr<WindowSkin> record = std::move(table[static_cast<size_t>(index - 1)]);
        table.erase(table.begin() + (index - 1));
        renumber_window_records();
        // The controls' transparent backgrounds go with the window; a control still alive forgets them.
        for (const auto& [control, background] : record->control_backgrounds) {
            if (!IsWindow(control)) continue;
            RemovePropW(control, skin_property::background_brush);
            RemovePropW(control, skin_property::background_bitmap);
        }
        // The skin's destructor puts back the buffers' first bitmaps and deletes the rest, once
        // no message of the window runs any more.
        WindowSkin& skin = *record;
        // Deletes the skin now when none of its messages runs, otherwise when the last one
        // returns; `record` is empty after this.
        skin.release(std::move(record));
        return;
    }
    // A window not in the table still loses its properties, and the numbering is rewritten.
    renumber_window_records();
}
