#pragma once
// Wires the hotkeys into the main window.
class MainWindow;

// "启用快捷键" reloads the slots and "停用快捷键" releases the hotkeys; a pressed hotkey raises 标签4's
// feedback event, which dispatches it; the hotkeys are released when the window is about to go.
void connect_hotkeys(MainWindow& window);
