/*
 * Turns stored hotkeys into the captions the user sees, and reads such captions back.
 * modifier_prefix and key_name are table look-ups that hotkey_text joins. parse_hotkey_text
 * reverses that: it splits the text at "+" into modifier words, then finds the key whose key_name
 * matches the rest, so every name key_name gives is also one the parser accepts.
 */
#include "core/text/key_names.h"

#include <algorithm>
#include <array>
#include <utility>

std::string modifier_prefix(int modifier_code) {
    // Code 3 reads CTRL before SHIFT; every other pair puts ALT before SHIFT.
    static constexpr std::array<const char*, 8> prefixes = {
        "", "CTRL+", "SHIFT+", "CTRL+SHIFT+", "ALT+", "CTRL+ALT+", "ALT+SHIFT+", "CTRL+ALT+SHIFT+",
    };
    if (modifier_code < 0 || modifier_code >= static_cast<int>(prefixes.size())) return {};
    // The code indexes the table directly: 6 (Shift 2 plus Alt 4) gives "ALT+SHIFT+".
    return prefixes[static_cast<size_t>(modifier_code)];
}

std::string key_name(int key_code) {
    if (key_code >= '0' && key_code <= '9') return std::string(1, static_cast<char>(key_code)) + "键";
    if (key_code >= 'A' && key_code <= 'Z') return std::string(1, static_cast<char>(key_code)) + "键";
    // Codes 112 to 127 are F1 to F16: 123 minus 111 gives "F12键".
    if (key_code >= 112 && key_code <= 127) {
        std::string name = "F";
        name += std::to_string(key_code - 111);
        return name + "键";
    }

    static constexpr std::pair<int, const char*> names[] = {
        {3, "Break"},          {8, "退格键"},         {13, "回车键"},       {16, "Shift键"},
        {17, "Ctrl键"},        {18, "Alt键"},         {19, "Pause键"},      {20, "Caps Lock键"},
        {27, "Esc键"},         {32, "空格键"},        {33, "PageUp键"},     {34, "PageDown键"},
        {35, "End键"},         {36, "Home键"},        {37, "左光标键"},     {38, "上光标键"},
        {39, "右光标键"},      {40, "下光标键"},      {45, "Ins键"},        {46, "Del键"},
        {91, "Win键"},         {106, "乘号键"},       {107, "加号键"},      {144, "NumLock键"},
        {145, "ScrollLock键"}, {186, "分号键"},       {187, "等号键"},      {188, "逗号键"},
        {189, "减号键"},       {190, "圆点键"},       {191, "除号键"},      {192, "反撇号键"},
        {219, "左中括号键"},   {220, "斜杠键"},       {221, "右中括号键"},  {222, "单引号键"},
    };
    // A linear search of the table; a code it lacks, such as 96, gives an empty name.
    for (const auto& [code, name] : names)
        if (code == key_code) return name;
    return {};
}

std::string hotkey_text(int modifier_code, int key_code) { return modifier_prefix(modifier_code) + key_name(key_code); }

namespace {

constexpr std::string_view key_suffix = "键";
// The highest virtual-key code.
constexpr int last_key_code = 254;

std::string upper_ascii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return upper;
}

// The modifier bit a word before "+" names; 0 for none.
int modifier_bit(const std::string& word) {
    if (word == "CTRL") return 1;
    if (word == "SHIFT") return 2;
    if (word == "ALT") return 4;
    return 0;
}

// The code whose name is `name` (compared without "键" and the ASCII case); 0 for none.
int key_code_named(std::string name) {
    // The only caller passes a name already upper-cased, so stripping "键" and comparing with
    // upper_ascii of each known name ignores ASCII case.
    if (name.ends_with(key_suffix)) name.resize(name.size() - key_suffix.size());
    if (name.empty()) return 0;
    // Tries every code from 1 up and takes the first whose name matches; codes with no name are
    // skipped because their name is empty.
    for (int code = 1; code <= last_key_code; ++code) {
        std::string known = key_name(code);
        if (known.ends_with(key_suffix)) known.resize(known.size() - key_suffix.size());
        if (!known.empty() && upper_ascii(known) == name) return code;
    }
    return 0;
}

}  // namespace

bool parse_hotkey_text(std::string_view text, int& modifier_code, int& key_code) {
    std::string upper = upper_ascii(text);
    int modifiers = 0;
    size_t start = 0;
    // Every "+" but a trailing one ends a modifier: "CTRL++" is no combination, "加号键" has none.
    for (size_t plus = upper.find('+'); plus != std::string::npos && plus + 1 < upper.size(); plus = upper.find('+', start)) {
        int bit = modifier_bit(upper.substr(start, plus - start));
        // An unknown word, or a modifier named twice, rejects the whole text.
        if (bit == 0 || (modifiers & bit)) return false;
        modifiers |= bit;
        start = plus + 1;
    }
    // Example: "Ctrl+Alt+S" upper-cased is "CTRL+ALT+S"; the loop takes CTRL (1) and ALT (4) and
    // leaves "S", giving modifier_code 5 and key_code 83.
    int code = key_code_named(upper.substr(start));
    if (code == 0) return false;
    // The outputs are set only on success; on false they keep what they held.
    modifier_code = modifiers;
    key_code = code;
    return true;
}
