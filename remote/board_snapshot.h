#pragma once
// The board as the remote control tells it: the page in front, the effects that sound with their
// times, the volume and overlap, and every effect button's name, hotkey and whether it plays. Taken
// on the main window's thread and published for the server's (remote/published_state.h): at once,
// after every change the board reports (an effect's start or end, a page, a name, hotkey, file, mark
// or choice), and the state four times a second while something sounds.
class MainWindow;

// Publishes now and from now on, until stop_board_snapshots.
void start_board_snapshots(MainWindow& window);
void stop_board_snapshots();
