#pragma once
// Audio files dropped from Explorer onto an effect button.
#include <string>
#include <vector>

class MainWindow;

// Makes every effect button accept dropped files (WM_DROPFILES) and attach them.
void connect_effect_drops(MainWindow& window);

// Attaches `files` from effect button `slot` on: the first to that button, the others in order to
// the next buttons of its page that have no effect (what finds no button is left out). Each is
// copied into the effect folder when it lies elsewhere and titled by its name without extension; the
// store changes as "添加音效" changes it. A file that does not play is refused with the message that
// names it and takes no button.
void attach_dropped_files(int slot, const std::vector<std::wstring>& files);
