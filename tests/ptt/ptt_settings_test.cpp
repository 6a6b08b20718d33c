// Push-to-talk's settings: key names as the capture window writes them, the bare key, the ranges of
// the two delays, and every bad value falling back to its default while the rest of the file stays.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/ptt_settings.h"
#include "core/text/key_names.h"

namespace {

// An empty document gives the defaults: no key, so push-to-talk is off, in hold mode with a 150 ms
// lead and a 300 ms tail.
TEST(PttSettings, AnEmptyFileMeansOff) {
    PttSettings s = read_ptt(IniDocument{});
    EXPECT_EQ(s, PttSettings{});
    EXPECT_FALSE(s.on());
    EXPECT_EQ(s.mode, PttMode::hold);
    EXPECT_EQ(s.lead_ms, 150);
    EXPECT_EQ(s.tail_ms, 300);
}

struct KeyCase {
    const char* text;
    int key;
};

// Names read with or without the 键 suffix and with letters in either case. F1 reads as 112 and F16
// as 127, so the F keys run from 112 to 127. Space reads as 32 under both of its names.
TEST(PttSettings, KeyNamesReadAsTheirCodes) {
    const KeyCase cases[] = {
        {"V键", 'V'},        {"V", 'V'},          {"v", 'V'},            {"v键", 'V'},       {"0键", '0'},
        {"9", '9'},          {"F1键", 112},       {"F12", 123},          {"f16键", 127},     {"空格键", 32},
        {"空格", 32},        {"Break", 3},        {"Caps Lock键", 20},   {"caps lock", 20},  {"Ctrl键", 17},
        {"F", 'F'},         {"斜杠键", 220},     {"除号键", 191},     {"右光标键", 39},      {"ScrollLock", 145}, {"单引号键", 222},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(key_from_name(c.text), c.key);
    }
}

// Each code from 0 to 255 that key_name names must come back unchanged through key_from_name, for
// example 'V' to its name and back to 'V'. The count pins the named keys at 88, so a name added or
// dropped shows here.
TEST(PttSettings, EveryNamedKeyReadsBackFromItsName) {
    int named = 0;
    for (int code = 0; code <= 255; ++code) {
        if (key_name(code).empty()) continue;
        ++named;
        EXPECT_EQ(key_from_name(key_name(code)), code) << key_name(code);
    }
    EXPECT_EQ(named, 88);
}

// Each of these reads as 0, which means off: a bare number, an F number outside 1 to 16, stray
// spaces, a doubled or leading suffix, a key combination, and stray bytes.
TEST(PttSettings, TextThatNamesNoKeyIsOff) {
    const char* cases[] = {"",   "键",  "VV",   "V 键", " V", "F0",  "F17键", "86",  "0x56", "Tab", "Tab键",
                           "键V", "V键键", "Break键", "空", "CapsLock", "Ctrl+V", "\xE9\x94", "V\xff", "F 1"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(key_from_name(text), 0);
    }
}

// Section and key names match in any case, spaces around the equals sign are dropped, and the mode
// word matches in any case. The bounds 0 and 500 for the lead and 0 and 2000 for the tail are all
// accepted.
TEST(PttSettings, GoodValuesAreRead) {
    auto doc = IniDocument::parse("[ptt]\nkey=F9键\nmode=tap\nlead_ms=0\ntail_ms=2000\n");
    EXPECT_EQ(read_ptt(doc), (PttSettings{120, PttMode::tap, 0, 2000}));
    doc = IniDocument::parse("[PTT]\nKEY = v\nmode=HOLD\nlead_ms=500\ntail_ms=0\n");
    EXPECT_EQ(read_ptt(doc), (PttSettings{'V', PttMode::hold, 500, 0}));
}

struct BadValue {
    const char* key;
    const char* value;
};

// Each case spoils one value in a file that also holds a comment, another section and an unknown
// key. Only the spoiled field takes its default; the others keep 120 (F9), tap, 40 and 900.
TEST(PttSettings, ABadValueFallsBackToItsDefaultAndLeavesTheOthers) {
    const BadValue cases[] = {
        {"key", ""},           {"key", "Tab"},        {"key", "86"},        {"key", "V键 V键"},   {"key", "\xC0\xAF"},
        {"mode", "toggle"},    {"mode", ""},          {"mode", "1"},        {"mode", "tapp"},     {"mode", "\xE9"},
        {"lead_ms", "-1"},     {"lead_ms", "501"},    {"lead_ms", "abc"},   {"lead_ms", "1.5"},   {"lead_ms", ""},
        {"lead_ms", "99999999999999999999"},          {"tail_ms", "-1"},    {"tail_ms", "2001"},  {"tail_ms", "0x10"},
        {"tail_ms", "300ms"},  {"tail_ms", "1e3"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        auto doc = IniDocument::parse("; mine\r\n[playback]\r\nvolume=70\r\n[ptt]\r\nkey=F9键\r\nmode=tap\r\nlead_ms=40\r\n"
                                      "tail_ms=900\r\nextra=kept\r\n");
        doc.set("ptt", c.key, c.value);
        const std::string before = doc.text();
        PttSettings s = read_ptt(doc);
        const std::string key = c.key;
        EXPECT_EQ(s.key, key == "key" ? 0 : 120);
        EXPECT_EQ(s.mode, key == "mode" ? PttMode::hold : PttMode::tap);
        EXPECT_EQ(s.lead_ms, key == "lead_ms" ? 150 : 40);
        EXPECT_EQ(s.tail_ms, key == "tail_ms" ? 300 : 900);
        // Reading changes nothing; writing the settings back keeps every line it does not own.
        EXPECT_EQ(doc.text(), before);
        // Writing the settings read back into the file and reading again must give the same
        // settings. The comment, the playback section and the unknown line must survive the write.
        write_ptt(doc, s);
        EXPECT_EQ(read_ptt(doc), s);
        EXPECT_NE(doc.text().find("; mine\r\n[playback]\r\nvolume=70\r\n[ptt]\r\n"), std::string::npos);
        EXPECT_NE(doc.text().find("extra=kept\r\n"), std::string::npos);
    }
}

// The key is written with the 键 suffix, as the capture window names it, and the playback section
// is left in place.
TEST(PttSettings, WritingGivesTheCaptureWindowsNamesAndReadsBack) {
    IniDocument doc = IniDocument::parse("[playback]\nvolume=20\n");
    write_ptt(doc, PttSettings{'V', PttMode::tap, 0, 2000});
    EXPECT_EQ(doc.get("ptt", "key"), "V键");
    EXPECT_EQ(doc.get("ptt", "mode"), "tap");
    EXPECT_EQ(doc.get("ptt", "lead_ms"), "0");
    EXPECT_EQ(doc.get("ptt", "tail_ms"), "2000");
    EXPECT_EQ(doc.get("playback", "volume"), "20");
    EXPECT_EQ(read_ptt(IniDocument::parse(doc.text())), (PttSettings{'V', PttMode::tap, 0, 2000}));

    // Out of range or unnamed: written as the default, or off.
    write_ptt(doc, PttSettings{9, PttMode::hold, 501, -1});
    // Code 9 has no name, so it comes back as off. The lead of 501 and the tail of -1 are out of
    // range and come back as 150 and 300.
    EXPECT_EQ(read_ptt(doc), (PttSettings{0, PttMode::hold, 150, 300}));
}

}  // namespace
