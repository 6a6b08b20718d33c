#pragma once
// The names of the main window's controls and the slot numbers that have a meaning of their own: the
// one place the rest of the program takes them from.
#include <string>
#include <string_view>

namespace control {

inline constexpr std::string_view navigation_box = "图片框1";
inline constexpr std::string_view effect_pages = "选择夹1";
inline constexpr std::string_view device_list = "组合框1";
inline constexpr std::string_view volume_slider = "滑块条1";
inline constexpr std::string_view progress_bar = "进度条1";
inline constexpr std::string_view continue_button = "按钮3";
inline constexpr std::string_view stop_button = "按钮4";
inline constexpr std::string_view enable_hotkeys_button = "按钮2";
inline constexpr std::string_view disable_hotkeys_button = "按钮1";
inline constexpr std::string_view hotkey_feedback_label = "标签4";  // raises a pressed hotkey's identifier
inline constexpr std::string_view banner_box = "图片框2";
inline constexpr std::string_view progress_timer = "时钟1";
inline constexpr std::string_view banner_timer = "时钟2";
inline constexpr std::string_view countdown_timer = "时钟3";  // the buttons' countdowns, while effects sound

// The effect button of slot 1 to 120: "音效1" ... "音效120".
inline std::string effect_button(int slot) { return "音效" + std::to_string(slot); }

}  // namespace control

namespace slot {

inline constexpr int first_effect = 1;
inline constexpr int last_effect = 120;        // 音效1 ... 音效120
inline constexpr int per_page = 20;
inline constexpr int pages = last_effect / per_page;
inline constexpr int first_hotkey_only = 121;  // 121 ... 140 have a hotkey but no button
inline constexpr int last_hotkey_only = 140;
inline constexpr int stop = 141;               // the stop button 按钮4
inline constexpr int resume = 142;             // the continue button 按钮3
inline constexpr int last = resume;

inline constexpr bool is_effect(int s) { return s >= first_effect && s <= last_effect; }
inline constexpr bool is_hotkey_only(int s) { return s >= first_hotkey_only && s <= last_hotkey_only; }

}  // namespace slot
