// The INI text: what is read from it, and that writing it back keeps what the program does not know.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/ini_document.h"

namespace {

TEST(IniDocument, ReadsKeysBySectionWithoutRegardToCaseOrSpaces) {
    auto doc = IniDocument::parse("; top comment\r\n[Playback]\r\n  Volume =  70 \r\nmonitor=Out: 监听\r\n[slot.3]\r\nloop=1\r\n");
    EXPECT_EQ(doc.get("playback", "volume"), "70");
    EXPECT_EQ(doc.get("PLAYBACK", "MONITOR"), "Out: 监听");
    EXPECT_EQ(doc.get("slot.3", "loop"), "1");
    EXPECT_EQ(doc.get("playback", "loop"), std::nullopt);
    EXPECT_EQ(doc.get("slot.4", "loop"), std::nullopt);
}

TEST(IniDocument, TheFirstOfARepeatedKeyCounts) {
    auto doc = IniDocument::parse("[playback]\nvolume=10\nvolume=90\n");
    EXPECT_EQ(doc.get("playback", "volume"), "10");
    doc.set("playback", "volume", "20");
    EXPECT_EQ(doc.text(), "[playback]\nvolume=20\nvolume=90\n");
}

TEST(IniDocument, WritingBackKeepsUnknownKeysSectionsCommentsAndLineEndings) {
    const std::string text =
        "\xEF\xBB\xBF; written by hand\r\n[other]\r\nkey = kept\r\n\r\n[playback]\r\n# a note\r\nvolume=40\r\nfuture=yes\r\n\r\n[slot.7]\r\nloop=0\r\n";
    auto doc = IniDocument::parse(text);
    EXPECT_EQ(doc.text(), text);
    doc.set("playback", "volume", "41");
    doc.set("playback", "overlap", "1");
    doc.set("slot.7", "loop", "1");
    doc.set("slot.9", "loop", "1");
    EXPECT_EQ(doc.text(),
              "\xEF\xBB\xBF; written by hand\r\n[other]\r\nkey = kept\r\n\r\n[playback]\r\n# a note\r\nvolume=41\r\nfuture=yes\r\n"
              "overlap=1\r\n\r\n[slot.7]\r\nloop=1\r\n\r\n[slot.9]\r\nloop=1\r\n");
    auto again = IniDocument::parse(doc.text());
    EXPECT_EQ(again.get("other", "key"), "kept");
    EXPECT_EQ(again.get("playback", "overlap"), "1");
    EXPECT_EQ(again.get("slot.9", "loop"), "1");
}

TEST(IniDocument, AnEmptyDocumentGetsItsSectionsInOrder) {
    IniDocument doc;
    doc.set("playback", "volume", "50");
    doc.set("playback", "device", "Out: default");
    EXPECT_EQ(doc.text(), "[playback]\r\nvolume=50\r\ndevice=Out: default\r\n");
}

TEST(IniDocument, AValueStaysOnItsLine) {
    IniDocument doc;
    doc.set("playback", "device", "Out:\r\n[playback]\r\nvolume=1");
    auto again = IniDocument::parse(doc.text());
    EXPECT_EQ(again.get("playback", "volume"), std::nullopt);
    EXPECT_EQ(again.get("playback", "device"), "Out:  [playback]  volume=1");
}

TEST(IniDocument, LinesThatAreNotTextAreDroppedAndTheRestKept) {
    const std::string binary_line("\x01\x02\xff\xfe=\x00zz", 9);
    const std::string invalid_utf8 = "device=\xC3\x28";
    const std::string overlong = "monitor=\xC0\xAF";
    const std::string surrogate = "monitor=\xED\xA0\x80";
    const std::string cut_short = "monitor=\xE7\x9B";
    auto doc = IniDocument::parse("[playback]\n" + binary_line + "\n" + invalid_utf8 + "\n" + overlong + "\n" + surrogate + "\n" +
                                  cut_short + "\nvolume=30\nno equals sign\n=no key\n");
    EXPECT_EQ(doc.get("playback", "device"), std::nullopt);
    EXPECT_EQ(doc.get("playback", "monitor"), std::nullopt);
    EXPECT_EQ(doc.get("playback", "volume"), "30");
    EXPECT_EQ(doc.text(), "[playback]\nvolume=30\nno equals sign\n=no key\n");
}

TEST(IniDocument, TextLargerThanASettingsFileIsNotRead) {
    std::string huge = "[playback]\nvolume=30\n" + std::string(kMaxIniBytes, ';');
    auto doc = IniDocument::parse(huge);
    EXPECT_EQ(doc.get("playback", "volume"), std::nullopt);
    EXPECT_EQ(doc.text(), "");
}

}  // namespace
