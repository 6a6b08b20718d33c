#pragma once
// The context menu's items for the clicked effect's own way of playing: "试听" (on the monitor
// alone), "播放方式" (what a second press does, and 按住播放) and "音量增益".
class PopupMenu;

void add_effect_choice_items(PopupMenu& menu);

// The gains the "音量增益" submenu offers, in dB; "其他…" asks for any other.
inline constexpr double kOfferedGainsDb[] = {-12, -6, -3, 0, 3, 6};
