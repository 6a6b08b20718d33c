#pragma once
// The time left on the button of every effect that sounds: the button lit, "-0:07" under its
// caption and a fill along its bottom edge, amber in the last seconds as on the progress bar. With
// overlap every sounding button counts its own (the newest copy of an effect layered over itself).
// Kept from the engine's reports and a timer that runs only while something sounds. On the main
// window's thread.
class MainWindow;

// The timer and its ticks. Once, when the main window has been made.
void connect_button_countdowns(MainWindow& window);
// Brings every button up to date now: after a stream's report.
void update_button_countdowns();
