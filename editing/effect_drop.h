#pragma once
// Audio files dropped from Explorer onto an effect button.
#include <string>
#include <vector>

class MainWindow;

// Makes every effect button accept dropped files (WM_DROPFILES) and attach them, the buttons of
// the pages made after the first paint too.
void connect_effect_drops(MainWindow& window);

// Attaches `files` from effect button `slot` on: the first to that button (after the host agrees
// to replace the effect it holds, "替换…？"; a No attaches nothing), the others in order to the next
// buttons of its page that have no effect. Each is copied into the effect folder when it lies
// elsewhere and titled by its name without extension; the store changes as "添加音效" changes it.
// The files left out (one that does not play, one that finds no button, one that cannot be copied
// or stored) are named in one notice, each with its reason.
void attach_dropped_files(int slot, const std::vector<std::wstring>& files);
