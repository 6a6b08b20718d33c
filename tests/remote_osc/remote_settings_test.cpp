// The remote control's settings: off by default, each bad value falling back to its default while
// the rest of the file stays, what is written reading back, who may send OSC, and the effects' MIDI
// bindings written only where they change.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/remote_settings.h"

namespace {

// A token the reader accepts: the bad cases below show it must be exactly 32 characters, all
// lowercase hexadecimal digits, with no spaces.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// Reading no text at all gives a default-constructed RemoteSettings. osc_on() is true here with
// OSC port 8732, while the next test shows it false when osc_port is 0.
TEST(RemoteSettings, AnEmptyFileMeansAllOff) {
    const RemoteSettings s = read_remote(IniDocument{});
    EXPECT_EQ(s, RemoteSettings{});
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.port, 8731);
    EXPECT_EQ(s.osc_port, 8732);
    EXPECT_TRUE(s.osc_on());
    EXPECT_FALSE(s.lan);
    EXPECT_TRUE(s.token.empty());
    EXPECT_TRUE(s.osc_allow.empty());
    EXPECT_TRUE(s.midi_device.empty());
    EXPECT_TRUE(read_midi_bindings(IniDocument{}).empty());
}

TEST(RemoteSettings, GoodValuesAreRead) {
    // Section and key names match whatever their case ("[Remote]", "LAN"). Spaces around "=" and
    // around each list item are trimmed, and empty list items are dropped. CRLF endings are read,
    // port 1 is accepted and so is osc_port 0.
    const IniDocument doc = IniDocument::parse(
        "[Remote]\r\nenabled=1\r\nport=1\r\nosc_port=0\r\nLAN = 1\r\ntoken=" + std::string(kToken) +
        "\r\nosc_allow= 192.168.1.20 ,fe80::1,, 10.0.0.5\r\n[midi]\r\ndevice=nanoKONTROL2 控制器\r\n");
    // The aggregate's fields in order: enabled, port, osc_port, lan, token, osc_allow,
    // midi_device.
    const RemoteSettings expected{true, 1, 0, true, kToken, {"192.168.1.20", "fe80::1", "10.0.0.5"}, "nanoKONTROL2 控制器"};
    EXPECT_EQ(read_remote(doc), expected);
    EXPECT_FALSE(expected.osc_on());
    // 65535 is accepted for both ports, while 65536 is among the bad values below.
    EXPECT_EQ(read_remote(IniDocument::parse("[remote]\nport=65535\nosc_port=65535\n")).osc_port, 65535);
}

// One key's raw text, placed into the document with IniDocument::set so that it is the value the
// reader sees.
struct BadValue {
    const char* section;
    const char* key;
    const char* value;
};

TEST(RemoteSettings, ABadValueFallsBackToItsDefaultAndLeavesTheOthers) {
    // One byte longer than the device-name limit, so the name is refused.
    const std::string kLongName(kMaxDeviceNameBytes + 1, 'x');
    const BadValue cases[] = {
        {"remote", "enabled", "2"},     {"remote", "enabled", "yes"},   {"remote", "enabled", "-1"},
        {"remote", "port", "0"},        {"remote", "port", "65536"},    {"remote", "port", "80a"},
        {"remote", "port", ""},         {"remote", "port", "99999999999999999999"},
        {"remote", "osc_port", "-1"},   {"remote", "osc_port", "65536"}, {"remote", "osc_port", "0x10"},
        {"remote", "lan", "2"},         {"remote", "lan", "on"},
        {"remote", "token", "0123456789ABCDEF0123456789ABCDEF"},        {"remote", "token", "0123456789abcdef0123456789abcde"},
        {"remote", "token", "0123456789abcdef0123456789abcdef0"},       {"remote", "token", "g123456789abcdef0123456789abcdef"},
        {"remote", "token", "0123456789abcdef 0123456789abcdef"},       {"remote", "token", ""},
        {"remote", "osc_allow", "localhost"},  {"remote", "osc_allow", "1.2.3.256, ::1::"}, {"remote", "osc_allow", ",,"},
        {"midi", "device", "\xC0\xAF"},         {"midi", "device", kLongName.c_str()},
    };
    // Each case starts from a file in which every remote key holds a good, non-default value, next
    // to an unrelated comment and a [playback] section.
    for (const BadValue& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "." + c.key + "=" + c.value);
        std::string text = "; mine\r\n[playback]\r\nvolume=70\r\n[remote]\r\nport=9000\r\nosc_port=9001\r\n"
                           "enabled=1\r\nlan=1\r\ntoken=" + std::string(kToken) + "\r\nosc_allow=10.0.0.5\r\n"
                           "[midi]\r\ndevice=Pads\r\n";
        // The baseline read with all values good; only the bad key's field may differ from it.
        const RemoteSettings before = read_remote(IniDocument::parse(text));
        text += "[" + std::string(c.section) + "]\r\n";  // the same section again: the first key wins, so put it first
        IniDocument doc = IniDocument::parse(text);
        doc.set(c.section, c.key, c.value);
        // Each bad value clears only its own field back to the default, and every other field
        // keeps its good value. For osc_allow, one unreadable item (or a list of nothing but
        // commas) empties the whole list when read.
        RemoteSettings expected = before;
        const std::string key = c.key;
        if (key == "enabled") expected.enabled = false;
        if (key == "port") expected.port = 8731;
        if (key == "osc_port") expected.osc_port = 8732;
        if (key == "lan") expected.lan = false;
        if (key == "token") expected.token.clear();
        if (key == "osc_allow") expected.osc_allow.clear();
        if (key == "device") expected.midi_device.clear();
        EXPECT_EQ(read_remote(doc), expected);
        // A bad remote value leaves the [playback] section readable as before.
        EXPECT_EQ(read_playback(doc).volume, 70);
    }
}

TEST(RemoteSettings, WhatIsWrittenReadsBackAndKeepsTheRestOfTheFile) {
    // future_key and [slot.3] are unknown to the remote writer and must come through unchanged.
    IniDocument doc = IniDocument::parse("; mine\r\n[remote]\r\nfuture_key=x\r\n[slot.3]\r\nloop=1\r\n");
    const RemoteSettings s{true, 8000, 0, true, kToken, {"::1", "192.168.0.9"}, "Pads 鼓垫"};
    write_remote(doc, s);
    EXPECT_EQ(read_remote(IniDocument::parse(doc.text())), s);
    // rfind(..., 0) == 0 checks that the text still begins with the comment, the header and
    // future_key, so the writer adds its keys after that unknown key and not in front of it.
    EXPECT_EQ(doc.text().rfind("; mine\r\n[remote]\r\nfuture_key=x\r\n", 0), 0u) << doc.text();
    EXPECT_TRUE(read_slot_loop(doc, 3));

    // Values that could not read back are written as their defaults.
    write_remote(doc, RemoteSettings{true, 0, 70000, false, "NOT-A-TOKEN", {"bad", "10.0.0.1", " 10.0.0.2 "}, "a\nb"});
    // Port 0 and 70000 become 8731 and 8732, while osc_port 0 stays valid. The token and the
    // device name that fail become empty. Unlike reading, writing drops only the bad list items
    // and trims the spaced one.
    EXPECT_EQ(read_remote(IniDocument::parse(doc.text())),
              (RemoteSettings{true, 8731, 8732, false, "", {"10.0.0.1", "10.0.0.2"}, ""}));
}

TEST(RemoteSettings, OnlyThisComputerSendsOscUnlessTheNetworkIsAllowed) {
    struct Case {
        bool lan;
        std::vector<std::string> allow;
        const char* sender;
        bool allowed;
    };
    // With lan off, only loopback senders pass: any 127.x.x.x address, ::1 and IPv4-mapped
    // loopback. With lan on, loopback still passes and so do listed addresses, compared as
    // addresses, so mapped and differently written forms match. Zone ids, ports, empty text and
    // host names never match.
    const Case cases[] = {
        {false, {}, "127.0.0.1", true},
        {false, {}, "127.8.9.10", true},
        {false, {}, "::1", true},
        {false, {}, "::ffff:127.0.0.1", true},
        {false, {}, "192.168.1.20", false},
        {false, {"192.168.1.20"}, "192.168.1.20", false},  // the list counts only with lan on
        {true, {}, "192.168.1.20", false},                  // an empty list: this computer only
        {true, {}, "127.0.0.1", true},
        {true, {"192.168.1.20"}, "192.168.1.20", true},
        {true, {"192.168.1.20"}, "::ffff:192.168.1.20", true},
        {true, {"::ffff:c0a8:114"}, "192.168.1.20", true},
        {true, {"192.168.1.20"}, "192.168.1.21", false},
        {true, {"fe80::1"}, "FE80:0:0::1", true},
        {true, {"fe80::1"}, "fe80::1%3", false},
        {true, {"192.168.1.20"}, "192.168.1.20:5000", false},
        {true, {"192.168.1.20"}, "", false},
        {true, {"192.168.1.20"}, "localhost", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sender) + (c.lan ? " lan" : ""));
        // Only lan and the list differ from the defaults in each case.
        RemoteSettings s;
        s.lan = c.lan;
        s.osc_allow = c.allow;
        EXPECT_EQ(osc_sender_allowed(s, c.sender), c.allowed);
    }
}

TEST(RemoteSettings, AnEffectsMidiBindingIsReadAndWrittenWhereItChanges) {
    // Bindings are written as source:channel:number, with "cc" as the controller source. Channel 0
    // makes slot 3's binding bad. Slots 0 and 141 lie outside the effect slots, of which 140 is
    // the last, and two slots may hold the same binding.
    IniDocument doc = IniDocument::parse(
        "[slot.1]\nmidi=note:1:60\n[slot.2]\nmidi=cc:16:64\n[slot.3]\nmidi=note:0:60\n[slot.140]\nmidi=note:1:60\n"
        "[slot.141]\nmidi=note:1:61\n[slot.0]\nmidi=note:1:62\n");
    EXPECT_EQ(read_slot_midi(doc, 1), (MidiBinding{MidiSource::note, 1, 60}));
    EXPECT_EQ(read_slot_midi(doc, 3), std::nullopt) << "a bad binding is none";
    EXPECT_EQ(read_slot_midi(doc, 141), std::nullopt) << "slot 141 is the stop button";
    // Only valid bindings of effect slots are collected, keyed by slot number.
    EXPECT_EQ(read_midi_bindings(doc), (MidiBindings{{1, {MidiSource::note, 1, 60}},
                                                     {2, {MidiSource::controller, 16, 64}},
                                                     {140, {MidiSource::note, 1, 60}}}));

    // Writing the binding a slot already has, clearing a slot that has none, and writing to slots
    // 0 or 141 must each leave the text byte for byte the same.
    const std::string before = doc.text();
    write_slot_midi(doc, 1, MidiBinding{MidiSource::note, 1, 60});
    write_slot_midi(doc, 4, std::nullopt);
    write_slot_midi(doc, 0, MidiBinding{MidiSource::note, 1, 1});
    write_slot_midi(doc, 141, MidiBinding{MidiSource::note, 1, 1});
    EXPECT_EQ(doc.text(), before) << "nothing changed, nothing written";

    write_slot_midi(doc, 4, MidiBinding{MidiSource::controller, 2, 7});
    write_slot_midi(doc, 1, std::nullopt);
    const IniDocument again = IniDocument::parse(doc.text());
    EXPECT_EQ(read_slot_midi(again, 4), (MidiBinding{MidiSource::controller, 2, 7}));
    // A controller binding is written back in its "cc" form.
    EXPECT_EQ(again.get("slot.4", "midi"), "cc:2:7");
    // Writing nullopt removes slot 1's binding, and slot 2, which is untouched, still reads as
    // before.
    EXPECT_EQ(read_slot_midi(again, 1), std::nullopt);
    EXPECT_EQ(read_slot_midi(again, 2), (MidiBinding{MidiSource::controller, 16, 64}));
}

}  // namespace
