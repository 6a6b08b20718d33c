#pragma once
// The program's start as a test can run it too: the main window loaded with the created procedure
// that hooks every subsystem in and writes out the carried files a run directory is missing.
class MainWindow;

// Loads `window` (already the program's main window) and shows it; false when it cannot be created.
// The other pages' buttons are made, the hotkeys registered and the board's effects prepared right
// after its first paint, from the message loop (MainWindow::finish_start runs that at once for a
// caller without a loop).
bool load_main_window(MainWindow& window);
