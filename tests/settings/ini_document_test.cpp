// The INI text: what is read from it, and that writing it back keeps what the program does not know.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/settings/ini_document.h"

namespace {

// `text` as a UTF-16 file with its byte-order mark.
std::string utf16_file(std::u16string_view text, bool big_endian) {
    // The byte-order mark gives the byte order: FE FF for big endian, FF FE for little endian.
    std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    // Each UTF-16 unit, including each half of a surrogate pair, becomes two bytes. For example,
    // unit 0x4E2D is written as 4E 2D in big endian and as 2D 4E in little endian.
    for (char16_t unit : text) {
        char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += big_endian ? high : low;
        out += big_endian ? low : high;
    }
    return out;
}

// Section and key names are compared without regard to case, and spaces around the key and the
// value are trimmed. Everything after the first "=" is the value, colons included. A missing key
// in an existing section and a missing section both give nullopt.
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
    // set rewrites only the first line, the one get reads, and leaves the duplicate line in place.
    doc.set("playback", "volume", "20");
    EXPECT_EQ(doc.text(), "[playback]\nvolume=20\nvolume=90\n");
}

TEST(IniDocument, WritingBackKeepsUnknownKeysSectionsCommentsAndLineEndings) {
    const std::string text =
        "\xEF\xBB\xBF; written by hand\r\n[other]\r\nkey = kept\r\n\r\n[playback]\r\n# a note\r\nvolume=40\r\nfuture=yes\r\n\r\n[slot.7]\r\nloop=0\r\n";
    auto doc = IniDocument::parse(text);
    // Without changes, the text comes back byte for byte, including the byte-order mark and the
    // blank lines.
    EXPECT_EQ(doc.text(), text);
    doc.set("playback", "volume", "41");
    doc.set("playback", "overlap", "1");
    doc.set("slot.7", "loop", "1");
    doc.set("slot.9", "loop", "1");
    // A new key goes after the last key line of its section, before the blank line that separates
    // it from the next. A new section goes at the end after an added blank line, and both use the
    // file's CRLF endings.
    EXPECT_EQ(doc.text(),
              "\xEF\xBB\xBF; written by hand\r\n[other]\r\nkey = kept\r\n\r\n[playback]\r\n# a note\r\nvolume=41\r\nfuture=yes\r\n"
              "overlap=1\r\n\r\n[slot.7]\r\nloop=1\r\n\r\n[slot.9]\r\nloop=1\r\n");
    auto again = IniDocument::parse(doc.text());
    EXPECT_EQ(again.get("other", "key"), "kept");
    EXPECT_EQ(again.get("playback", "overlap"), "1");
    EXPECT_EQ(again.get("slot.9", "loop"), "1");
}

// An empty document writes CRLF, and sections and keys appear in the order they are first set.
TEST(IniDocument, AnEmptyDocumentGetsItsSectionsInOrder) {
    IniDocument doc;
    doc.set("playback", "volume", "50");
    doc.set("playback", "device", "Out: default");
    EXPECT_EQ(doc.text(), "[playback]\r\nvolume=50\r\ndevice=Out: default\r\n");
}

// CR and LF in a value are each replaced by a space, so "\r\n" becomes two spaces and the value
// can never begin a new line or section.
TEST(IniDocument, AValueStaysOnItsLine) {
    IniDocument doc;
    doc.set("playback", "device", "Out:\r\n[playback]\r\nvolume=1");
    auto again = IniDocument::parse(doc.text());
    EXPECT_EQ(again.get("playback", "volume"), std::nullopt);
    EXPECT_EQ(again.get("playback", "device"), "Out:  [playback]  volume=1");
}

TEST(IniDocument, LinesThatAreNotTextAreKeptAsTheyAreAndMeanNothing) {
    // The explicit length keeps the zero byte inside the string.
    const std::string binary_line("\x01\x02\xff\xfe=\x00zz", 9);
    const std::string invalid_utf8 = "device=\xC3\x28";
    const std::string overlong = "monitor=\xC0\xAF";
    const std::string surrogate = "monitor=\xED\xA0\x80";
    const std::string cut_short = "monitor=\xE7\x9B";
    // The lines with bytes the reader does not take as text, the line without "=" and the line
    // with an empty key define nothing. The lines are still kept in the text.
    const std::string text = "[playback]\n" + binary_line + "\n" + invalid_utf8 + "\n" + overlong + "\n" + surrogate + "\n" +
                             cut_short + "\nvolume=30\nno equals sign\n=no key\n";
    auto doc = IniDocument::parse(text);
    EXPECT_EQ(doc.get("playback", "device"), std::nullopt);
    EXPECT_EQ(doc.get("playback", "monitor"), std::nullopt);
    EXPECT_EQ(doc.get("playback", "volume"), "30");
    EXPECT_EQ(doc.text(), text);
    // Such lines do not stop the document from being written back.
    EXPECT_EQ(doc.write_back(), WriteBack::allowed);
}

// The volume line under that header belongs to no section that can be named: not to the [playback]
// before it, not to the header's raw bytes, and not to those bytes with other text in front.
TEST(IniDocument, AHeaderThatIsNotTextStartsASectionNoNameMatches) {
    const std::string gbk_header = "[\xD2\xF4\xD0\xA7]";  // "[音效]" in GBK
    auto doc = IniDocument::parse("[playback]\r\nfade_out_ms=10\r\n" + gbk_header + "\r\nvolume=90\r\n");
    EXPECT_EQ(doc.get("playback", "volume"), std::nullopt);
    EXPECT_EQ(doc.get("\xD2\xF4\xD0\xA7", "volume"), std::nullopt);
    EXPECT_EQ(doc.get("\x01" + gbk_header, "volume"), std::nullopt);
    // Setting a value under those bytes adds a separate section and does not make the volume line
    // readable under [playback].
    doc.set("\xD2\xF4\xD0\xA7", "volume", "20");  // a section of that name in UTF-8 terms is another one
    EXPECT_EQ(doc.get("playback", "volume"), std::nullopt);
    EXPECT_EQ(IniDocument::parse(doc.text()).get("playback", "volume"), std::nullopt);
}

// What a user's own file looks like after one change: the changed line, and every other byte as it was.
TEST(IniDocument, FilesInOtherEncodingsChangedAndWrittenBackKeepEveryOtherByte) {
    const std::string gbk_comment = "; \xD7\xA2\xCA\xCD", gbk_header = "[\xD2\xF4\xD0\xA7]", gbk_device = "device=\xD1\xEF\xC9\xF9\xC6\xF7";
    const std::string bom = "\xEF\xBB\xBF";
    // The note is put at the top of a UTF-16 file when it is written back as UTF-8 with a
    // byte-order mark. It is followed by the file's own line ending, CRLF or LF.
    const std::string note(kConvertedNote);
    struct Case {
        const char* what;
        std::string bytes;
        const char* key;
        const char* value;
        std::optional<std::string> before;  // the key's value as read
        std::string written;
    } cases[] = {
        {"a GBK comment and section after [playback]",
         "[playback]\r\ndevice=\r\n" + gbk_comment + "\r\n" + gbk_header + "\r\nvolume=90\r\n", "volume", "64", std::nullopt,
         "[playback]\r\ndevice=\r\n" + gbk_comment + "\r\nvolume=64\r\n" + gbk_header + "\r\nvolume=90\r\n"},
        {"a GBK device name", "[playback]\r\n" + gbk_device + "\r\nvolume=30\r\n", "device", "Out: 扬声器", std::nullopt,
         "[playback]\r\n" + gbk_device + "\r\nvolume=30\r\ndevice=Out: 扬声器\r\n"},
        {"LF, GBK, no line ending at the end", "[playback]\nvolume=30\n" + gbk_comment, "volume", "64", "30",
         "[playback]\nvolume=64\n" + gbk_comment},
        {"a key added after a last line without ending", "[playback]\nvolume=30", "overlap", "1", std::nullopt,
         "[playback]\nvolume=30\noverlap=1\n"},
        {"mixed line endings", "[playback]\r\nvolume=30\n" + gbk_comment + "\r\nmonitor=x\r", "volume", "64", "30",
         "[playback]\r\nvolume=64\n" + gbk_comment + "\r\nmonitor=x\r"},
        {"UTF-8 with a byte-order mark and a GBK line", bom + gbk_comment + "\r\n[playback]\r\nvolume=30\r\n", "volume", "64", "30",
         bom + gbk_comment + "\r\n[playback]\r\nvolume=64\r\n"},
        {"UTF-16 LE", utf16_file(u"; 我的设置\r\n[playback]\r\nvolume=30\r\n[其他]\r\n键 = 值\r\n", false), "volume", "64", "30",
         bom + note + "\r\n; 我的设置\r\n[playback]\r\nvolume=64\r\n[其他]\r\n键 = 值\r\n"},
        {"UTF-16 BE", utf16_file(u"; 我的设置\r\n[playback]\r\nvolume=30\r\n[其他]\r\n键 = 值\r\n", true), "volume", "64", "30",
         bom + note + "\r\n; 我的设置\r\n[playback]\r\nvolume=64\r\n[其他]\r\n键 = 值\r\n"},
        {"UTF-16 LE with LF and a character outside the BMP", utf16_file(u"[playback]\nvolume=30\n; 𝄞", false), "overlap", "1",
         std::nullopt, bom + note + "\n[playback]\nvolume=30\n; 𝄞\noverlap=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = IniDocument::parse(c.bytes);
        EXPECT_EQ(doc.write_back(), WriteBack::allowed);
        EXPECT_EQ(doc.get("playback", c.key), c.before);
        // A UTF-16 file is converted when read, so its text differs even before any change. Every
        // other file comes back as the same bytes.
        if (!doc.read_as_utf16()) {
            EXPECT_EQ(doc.text(), c.bytes) << "unchanged, it is written back as it came";
        }
        doc.set("playback", c.key, c.value);
        EXPECT_EQ(doc.text(), c.written);
        auto again = IniDocument::parse(doc.text());
        EXPECT_EQ(again.get("playback", c.key), c.value);
        // Reading the written text again gives the same text, so a converted file never gains a
        // second note.
        EXPECT_EQ(again.text(), c.written) << "read again, the written text stays as it is";
    }
}

TEST(IniDocument, UTF16ThatDoesNotDecodeIsKeptAndNeverWrittenBack) {
    const std::string cases[] = {
        utf16_file(u"[playback]\r\nvolume=30\r\n", false) + "x",          // an odd number of bytes
        utf16_file(u"[playback]\r\nvolume=30\r\n", false) + std::string("\x00\xD8", 2),  // a lone high surrogate
        utf16_file(u"[playback]\r\nvolume=30\r\n", true) + std::string("\xDC\x00", 2),   // a lone low surrogate
    };
    for (const std::string& bytes : cases) {
        auto doc = IniDocument::parse(bytes);
        EXPECT_EQ(doc.write_back(), WriteBack::unknown_encoding);
        // Nothing is read from UTF-16 that fails to decode, and text() still returns the original
        // bytes.
        EXPECT_EQ(doc.get("playback", "volume"), std::nullopt);
        EXPECT_EQ(doc.text(), bytes);
    }
}

TEST(IniDocument, TextLargerThanASettingsFileIsNotRead) {
    // The header lines plus kMaxIniBytes semicolons put the text over the limit, so the whole
    // document is dropped, not just its tail.
    std::string huge = "[playback]\nvolume=30\n" + std::string(kMaxIniBytes, ';');
    auto doc = IniDocument::parse(huge);
    EXPECT_EQ(doc.get("playback", "volume"), std::nullopt);
    EXPECT_EQ(doc.text(), "");
    EXPECT_EQ(doc.write_back(), WriteBack::too_large) << "written back, it would replace the file with nothing";
}

}  // namespace
