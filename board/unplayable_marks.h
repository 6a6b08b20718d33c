#pragma once
// Effect buttons whose file did not play: each is marked, its tooltip saying why, until its file
// changes on disk, the slot is given another file, or the file plays. The host sees at a glance which
// effects will not sound, and nothing stops the show to say so.
#include <string>

// Marks slot `slot`'s button (1 to 120; other slots have no button) for its file `file` (the
// store's file part), which did not play.
void mark_unplayable(int slot, const std::string& file);
// Whether slot `slot`'s button is marked.
bool is_marked_unplayable(int slot);
// Takes the mark off slot `slot`'s button: its file played.
void clear_unplayable(int slot);
// Takes the marks off every button whose file has changed on disk or whose slot now names another
// file. Runs by itself every second while a button is marked; tests call it at once.
void check_unplayable_marks();
