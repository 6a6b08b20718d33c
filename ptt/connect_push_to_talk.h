#pragma once
// Push-to-talk in the program: its settings from settings.ini (at start and after a restore), the
// main menu's "按键通话", the hotkeys kept from the key it sends, and the key released when the main
// window goes.
class MainWindow;

void connect_push_to_talk(MainWindow& window);
