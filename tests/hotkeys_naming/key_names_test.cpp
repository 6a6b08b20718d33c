// Every named key code and every modifier code against the exact text the user sees, and the
// codes around and between them against the empty text.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/text/key_names.h"

namespace {

TEST(ModifierPrefix, EveryCode) {
    // Only codes 0 to 7 get a prefix, always in Ctrl, Alt, Shift order (6 gives ALT+SHIFT+). A set
    // bit above the third one empties the whole prefix instead of being masked off, so 9 and
    // 0x10001 read as empty, as do negatives.
    const std::pair<int, const char*> cases[] = {
        {0, ""},           {1, "CTRL+"},     {2, "SHIFT+"},          {3, "CTRL+SHIFT+"},
        {4, "ALT+"},       {5, "CTRL+ALT+"}, {6, "ALT+SHIFT+"},      {7, "CTRL+ALT+SHIFT+"},
        {8, ""},           {9, ""},          {15, ""},               {-1, ""},
        {-8, ""},          {INT32_MIN, ""},  {INT32_MAX, ""},        {0x10001, ""},
    };
    for (const auto& [code, prefix] : cases) EXPECT_EQ(modifier_prefix(code), prefix) << "code " << code;
}

// The full table of named codes; everything else from -1 to 300 must have no name.
std::map<int, std::string> named_keys() {
    // The single named keys; the digit, letter and function-key runs are filled in below from
    // their contiguous code ranges.
    std::map<int, std::string> names = {
        {3, "Break"},         {8, "退格键"},        {13, "回车键"},       {16, "Shift键"},
        {17, "Ctrl键"},       {18, "Alt键"},        {19, "Pause键"},      {20, "Caps Lock键"},
        {27, "Esc键"},        {32, "空格键"},       {33, "PageUp键"},     {34, "PageDown键"},
        {35, "End键"},        {36, "Home键"},       {37, "左光标键"},     {38, "上光标键"},
        {39, "右光标键"},     {40, "下光标键"},     {45, "Ins键"},        {46, "Del键"},
        {91, "Win键"},        {106, "乘号键"},      {107, "加号键"},      {144, "NumLock键"},
        {145, "ScrollLock键"}, {186, "分号键"},     {187, "等号键"},      {188, "逗号键"},
        {189, "减号键"},      {190, "圆点键"},      {191, "除号键"},      {192, "反撇号键"},
        {219, "左中括号键"},  {220, "斜杠键"},      {221, "右中括号键"},  {222, "单引号键"},
    };
    const char* digits[] = {"0键", "1键", "2键", "3键", "4键", "5键", "6键", "7键", "8键", "9键"};
    // Codes 48 to 57, the ASCII digits.
    for (int i = 0; i < 10; ++i) names[48 + i] = digits[i];
    const char* letters[] = {"A键", "B键", "C键", "D键", "E键", "F键", "G键", "H键", "I键", "J键", "K键", "L键", "M键",
                             "N键", "O键", "P键", "Q键", "R键", "S键", "T键", "U键", "V键", "W键", "X键", "Y键", "Z键"};
    // Codes 65 to 90, the upper-case ASCII letters.
    for (int i = 0; i < 26; ++i) names[65 + i] = letters[i];
    const char* functions[] = {"F1键", "F2键",  "F3键",  "F4键",  "F5键",  "F6键",  "F7键",  "F8键",
                               "F9键", "F10键", "F11键", "F12键", "F13键", "F14键", "F15键", "F16键"};
    // Codes 112 to 127 are F1 to F16; nothing past F16 has a name.
    for (int i = 0; i < 16; ++i) names[112 + i] = functions[i];
    return names;
}

TEST(KeyName, EveryNamedCodeAndNothingElse) {
    std::map<int, std::string> names = named_keys();
    // 36 single entries plus 10 digits, 26 letters and 16 function keys make 88, so a slip in the
    // table fails here before it can weaken the sweep.
    ASSERT_EQ(names.size(), 88u);  // the table above is complete
    // Every code from -1 to 300 that is not in the table, e.g. 92, 93 or the 96 to 105 run, must
    // give the empty text.
    for (int code = -1; code <= 300; ++code) {
        auto it = names.find(code);
        EXPECT_EQ(key_name(code), it == names.end() ? "" : it->second) << "code " << code;
    }
}

TEST(KeyName, FamilyEndsAndTheirNeighbours) {
    // Each contiguous run is checked at both ends and at the code just outside it, which catches
    // an off-by-one bound.
    const std::pair<int, const char*> cases[] = {
        {47, ""},     {48, "0键"},   {57, "9键"},   {58, ""},  {64, ""},  {65, "A键"}, {90, "Z键"},
        {111, ""},    {112, "F1键"}, {127, "F16键"}, {128, ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(key_name(code), name) << "code " << code;
}

TEST(KeyName, UnnamedCodesAreEmpty) {
    // 65 + 256 and 0x10041 have the same low bits as 'A', so a lookup that masked the code to its
    // low byte or word would wrongly name them.
    const int codes[] = {0,   1,   2,   9,   44,  92,  93,  96,  97,  98,  99,      100,       101,   102,
                         103, 104, 105, 109, 110, 111, 128, 255, 256, 257, 1000, -1, -3, -65, INT32_MIN, INT32_MAX,
                         65 + 256, 0x10041};
    for (int code : codes) EXPECT_EQ(key_name(code), "") << "code " << code;
}

TEST(KeyName, CaptionsOfCapturedHotkeys) {
    // A caption is the prefix followed directly by the key's name.
    EXPECT_EQ(modifier_prefix(1) + key_name(17), "CTRL+Ctrl键");
    // A key without a name adds nothing, so a caption can end in a bare prefix.
    EXPECT_EQ(modifier_prefix(1) + key_name(9), "CTRL+");
    EXPECT_EQ(modifier_prefix(6) + key_name(112), "ALT+SHIFT+F1键");
    EXPECT_EQ(modifier_prefix(0) + key_name(3), "Break");
}

}  // namespace

namespace {

// Parsing accepts captions and typed forms alike: modifiers in any case and order, with the key's
// caption suffix or without it. It rejects an empty key, a repeated or unknown modifier, and a key
// that has no name, such as F25.
TEST(HotkeyText, CombinationsReadAsTheCaptionsAndUsersWriteThem) {
    struct Case {
        const char* text;
        bool ok;
        int modifiers, key;
    };
    const Case cases[] = {
        {"CTRL+ALT+S键", true, 5, 'S'}, {"Ctrl+Alt+S", true, 5, 'S'}, {"alt+ctrl+s", true, 5, 'S'}, {"V键", true, 0, 'V'},
        {"V", true, 0, 'V'},            {"F12键", true, 0, 123},      {"SHIFT+空格键", true, 2, 32}, {"加号键", true, 0, 107},
        {"CTRL+加号键", true, 1, 107},  {"Ctrl+Ctrl键", true, 1, 17}, {"CTRL+", false, 0, 0},      {"CTRL+CTRL+A", false, 0, 0},
        {"WIN+A", false, 0, 0},         {"", false, 0, 0},            {"键", false, 0, 0},         {"F25", false, 0, 0},
    };
    for (const Case& c : cases) {
        // The outputs start at -1, so a parse that reports success without setting them fails the
        // checks.
        int modifiers = -1, key = -1;
        EXPECT_EQ(c.ok, parse_hotkey_text(c.text, modifiers, key)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.modifiers, modifiers) << c.text;
            EXPECT_EQ(c.key, key) << c.text;
            // What the captions write reads back the same.
            int m2 = -1, k2 = -1;
            // Round trip: the text hotkey_text builds from the parsed codes must parse back to the
            // same codes.
            EXPECT_TRUE(parse_hotkey_text(hotkey_text(modifiers, key), m2, k2)) << hotkey_text(modifiers, key);
            EXPECT_EQ(modifiers, m2);
            EXPECT_EQ(key, k2);
        }
    }
}

}  // namespace
