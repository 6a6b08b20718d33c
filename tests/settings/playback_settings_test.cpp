// The typed settings: every key's default, range and fallback for a bad value.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/playback_settings.h"

namespace {

// The defaults are volume 50, monitor volume 100, no fade, both switches off and no device. A slot
// without a section does not loop.
TEST(PlaybackSettings, AnEmptyFileGivesTodaysBehaviour) {
    PlaybackSettings s = read_playback(IniDocument{});
    EXPECT_EQ(s, PlaybackSettings{});
    EXPECT_EQ(s.device, "");
    EXPECT_EQ(s.volume, 50);
    EXPECT_EQ(s.monitor, "");
    EXPECT_EQ(s.monitor_volume, 100);
    EXPECT_EQ(s.fade_out_ms, 0);
    EXPECT_FALSE(s.overlap);
    EXPECT_FALSE(s.normalise);
    EXPECT_FALSE(read_slot_loop(IniDocument{}, 1));
}

TEST(PlaybackSettings, GoodValuesAreRead) {
    auto doc = IniDocument::parse(
        "[playback]\ndevice=Out: default\nvolume=1\nmonitor=Out: monitor\nmonitor_volume=25\nfade_out_ms=5000\noverlap=1\n"
        "normalise=1\n[slot.1]\nloop=1\n[slot.140]\nloop=1\n[slot.141]\nloop=1\n");
    // The aggregate's fields in order: device, volume, monitor, monitor_volume, fade_out_ms,
    // overlap, normalise. Volume 1 and fade 5000 are accepted.
    EXPECT_EQ(read_playback(doc), (PlaybackSettings{"Out: default", 1, "Out: monitor", 25, 5000, true, true}));
    EXPECT_TRUE(read_slot_loop(doc, 1));
    // Slot 140 is the last effect slot, and slot 141's loop line is ignored.
    EXPECT_TRUE(read_slot_loop(doc, 140));
    EXPECT_FALSE(read_slot_loop(doc, 141));  // no effect slot
    EXPECT_FALSE(read_slot_loop(doc, 2));
}

struct BadValue {
    const char* key;
    const char* value;
};

TEST(PlaybackSettings, ABadValueFallsBackToItsDefaultAndLeavesTheOthers) {
    // The cases outline the ranges: volume 1 to 100, fade 0 to 5000 and monitor volume refusing
    // both 0 and 200. The switches take only 0 or 1. Only decimal digits are read: no units, no
    // hex, no exponent, no fraction and no doubled sign.
    const BadValue cases[] = {
        {"volume", "0"},          {"volume", "101"},        {"volume", "-5"},           {"volume", "fifty"},
        {"volume", "50%"},        {"volume", "5 0"},        {"volume", ""},             {"volume", "99999999999999999999"},
        {"volume", "0x20"},       {"volume", "1e2"},        {"volume", "--1"},          {"volume", "+"},
        {"monitor_volume", "0"},  {"monitor_volume", "200"}, {"fade_out_ms", "-1"},     {"fade_out_ms", "5001"},
        {"fade_out_ms", "0.3"},   {"overlap", "2"},         {"overlap", "yes"},         {"overlap", "-1"},
        {"normalise", "2"},       {"normalise", "on"},      {"normalise", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Every key starts with a good non-default value, so a fallback to the default shows.
        auto doc = IniDocument::parse(std::string("[playback]\ndevice=Out: x\nmonitor_volume=75\nfade_out_ms=300\noverlap=1\nvolume=70\n"
                                                  "normalise=1\n") +
                                      c.key + "=" + c.value + "\n");
        // The bad line comes second: make it the one that counts.
        doc.set("playback", c.key, c.value);
        PlaybackSettings s = read_playback(doc);
        std::string key = c.key;
        // Only the bad key returns to its default: 50, 100, 0 or false.
        EXPECT_EQ(s.volume, key == "volume" ? 50 : 70);
        EXPECT_EQ(s.monitor_volume, key == "monitor_volume" ? 100 : 75);
        EXPECT_EQ(s.fade_out_ms, key == "fade_out_ms" ? 0 : 300);
        EXPECT_EQ(s.overlap, key != "overlap");
        EXPECT_EQ(s.normalise, key != "normalise");
        EXPECT_EQ(s.device, "Out: x");
    }
}

TEST(PlaybackSettings, ASignedNumberInRangeIsRead) {
    // One leading sign and leading zeros are allowed, so "+7" and "007" both read as 7.
    EXPECT_EQ(read_playback(IniDocument::parse("[playback]\nvolume=+7\n")).volume, 7);
    EXPECT_EQ(read_playback(IniDocument::parse("[playback]\nvolume=007\n")).volume, 7);
}

TEST(PlaybackSettings, AnOverlongDeviceNameIsNoDevice) {
    IniDocument doc;
    // One byte over kMaxDeviceNameBytes makes the device read as none.
    doc.set("playback", "device", std::string(kMaxDeviceNameBytes + 1, 'a'));
    EXPECT_EQ(read_playback(doc).device, "");
}

TEST(PlaybackSettings, WrittenSettingsReadBackAndKeepTheRest) {
    auto doc = IniDocument::parse("[playback]\nfuture=kept\n[window]\nx=10\n");
    PlaybackSettings s{"Out: 扬声器", 33, "Out: monitor", 75, 1000, true, true};
    write_playback(doc, s);
    write_slot_loop(doc, 12, true);
    write_slot_loop(doc, 141, true);  // ignored
    auto again = IniDocument::parse(doc.text());
    EXPECT_EQ(read_playback(again), s);
    EXPECT_TRUE(read_slot_loop(again, 12));
    // Writing a loop for slot 141 leaves no section behind.
    EXPECT_EQ(again.get("slot.141", "loop"), std::nullopt);
    EXPECT_EQ(again.get("playback", "future"), "kept");
    EXPECT_EQ(again.get("window", "x"), "10");
}

TEST(PlaybackSettings, AnOutOfRangeValueIsWrittenAsTheDefault) {
    IniDocument doc;
    // normalise is left out of the initializer, so it keeps its default. Out-of-range values are
    // written as defaults: volume 0 becomes 50, monitor volume 101 becomes 100 and fade 9000
    // becomes 0.
    write_playback(doc, PlaybackSettings{"", 0, "", 101, 9000, false});
    PlaybackSettings s = read_playback(doc);
    EXPECT_EQ(s.volume, 50);
    EXPECT_EQ(s.monitor_volume, 100);
    EXPECT_EQ(s.fade_out_ms, 0);
}

}  // namespace

namespace {

TEST(EffectChoices, BadValuesInEveryKeyReadAsTheirDefaultsAndKeepTheRest) {
    struct Case {
        const char* text;
        EffectChoices expected;
    };
    // The fields in order are loop, press, hold and gain_db. Press names are matched in lowercase
    // only, hold takes 0 or 1, and gain takes a sign and a "dB" suffix. A bad or overflowing value
    // reads as that key's default, and loop=1 is read alongside the other keys.
    const Case cases[] = {
        {"[slot.4]\npress=toggle\nhold=1\ngain_db=-6\n", {false, PressMode::toggle, true, -6}},
        {"[slot.4]\npress=layer\ngain_db=+2.5dB\n", {false, PressMode::layer, false, 2.5}},
        {"[slot.4]\npress=TOGGLE\nhold=2\ngain_db=13\n", {}},
        {"[slot.4]\npress=\nhold=yes\ngain_db=-30.5\n", {}},
        {"[slot.4]\npress=1\nhold=-1\ngain_db=abc\n", {}},
        {"[slot.4]\ngain_db=nan\nloop=1\n", {true, PressMode::restart, false, 0}},
        {"[slot.4]\ngain_db=1e400\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto doc = IniDocument::parse(std::string(c.text) + "[commands]\nfade_all_ms=abc\nfuture=kept\n");
        EXPECT_EQ(read_effect_choices(doc, 4), c.expected);
        // The bad fade_all_ms in [commands] falls back to 2000 on its own, and its unknown key is
        // kept.
        EXPECT_EQ(read_int(doc, kFadeAllKey), 2000);
        EXPECT_EQ(doc.get("commands", "future"), "kept");
    }
}

TEST(EffectChoices, WrittenChoicesReadBackAndOnlyChangedKeysAreWritten) {
    auto doc = IniDocument::parse("[slot.9]\nloop=1\n");
    EffectChoices c = read_effect_choices(doc, 9);
    c.press = PressMode::layer;
    c.gain_db = -4.5;
    write_effect_choices(doc, 9, c);
    EXPECT_EQ(read_effect_choices(IniDocument::parse(doc.text()), 9), c);
    // Only keys that differ from the default are written, so hold gets no line, and the gain is
    // written in its shortest form.
    EXPECT_EQ(doc.get("slot.9", "gain_db"), "-4.5");
    EXPECT_EQ(doc.get("slot.9", "hold"), std::nullopt) << "an unchanged default is not written";
    write_effect_choices(doc, 141, c);  // no such effect slot
    // Slot 141 is not an effect slot, so writing there adds nothing.
    EXPECT_EQ(doc.get("slot.141", "press"), std::nullopt);
}

TEST(EffectChoices, GainsAsAUserTypesThem) {
    struct Case {
        const char* text;
        bool ok;
        double db;
    };
    // Gains from -30 to 12 dB inclusive are accepted, with spaces and a "dB" suffix allowed. 12.01
    // and -31 fall outside that range, and empty text, "dB" alone and trailing letters are
    // refused.
    const Case cases[] = {{"-6", true, -6},   {"+3", true, 3},    {" 2.5 dB", true, 2.5}, {"12", true, 12},  {"-30", true, -30},
                          {"12.01", false, 0}, {"-31", false, 0}, {"", false, 0},         {"dB", false, 0}, {"3x", false, 0}};
    for (const Case& c : cases) {
        double db = 0;
        EXPECT_EQ(c.ok, parse_gain_db(c.text, db)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.db, db) << c.text;
        }
    }
    EXPECT_EQ("-6", gain_db_text(-6));
    // Whole numbers are written without a decimal point, and negative zero is written as "0".
    EXPECT_EQ("0", gain_db_text(-0.0));
}

}  // namespace
