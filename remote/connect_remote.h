#pragma once
// Wires the remote control into the main window: the main menu's "远程控制…" and "MIDI 输入", the
// effect buttons' "MIDI 学习", the settings put in force at start and after a restore, and
// everything stopped at the window's end.
class MainWindow;

void connect_remote_control(MainWindow& window);
