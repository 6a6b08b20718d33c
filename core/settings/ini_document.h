#pragma once
// An INI text kept line by line, byte for byte, so that writing it back keeps everything this program
// does not know: other sections and keys, comments, blank lines, their order, each line's ending and
// lines in any encoding. Keys and section names compare without regard to ASCII case; "key = value"
// is trimmed on both sides of the '='.
//
// Whatever the bytes, parsing never fails. A line that is not UTF-8 text (invalid UTF-8, a zero byte
// or another control character) is kept as it stands and means nothing, except that a section header
// among such lines still starts a section, one that no name given to get or set ever matches. A text
// in UTF-16 with a byte-order mark (either order) is read as UTF-16 and written as UTF-8, with a
// comment saying so on its first line. Text past kMaxIniBytes is not read at all.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A settings file is a few kilobytes; anything this large is not one.
inline constexpr size_t kMaxIniBytes = 1u << 20;

// Whether a document may replace the file it was read from: it may not when that would lose what the
// file holds.
enum class WriteBack {
    allowed,
    too_large,         // the file was larger than kMaxIniBytes and was not read
    unread,            // the file exists but could not be read
    unknown_encoding,  // UTF-16 that does not decode (an odd length, a lone surrogate)
};

// The first line of a text written in UTF-8 that was read as UTF-16.
inline constexpr std::string_view kConvertedNote = "; 澜汐音效软件已将此文件由 UTF-16 改存为 UTF-8";

class IniDocument {
public:
    IniDocument() = default;
    static IniDocument parse(std::string_view text);
    // An empty document standing for a file that was not read for `why`.
    static IniDocument not_read(WriteBack why);

    // The value of the first `key` in `section`; nothing when there is none.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // Replaces the key's value where it stands, or adds the key at the end of its section (adding
    // the section at the end of the text when there is none).
    void set(std::string_view section, std::string_view key, std::string_view value);

    // The text to write: every line as it came, with its own line ending (a line added takes the
    // text's first one); UTF-8 with a byte-order mark and a note for a text read as UTF-16.
    std::string text() const;
    WriteBack write_back() const { return write_back_; }
    bool read_as_utf16() const { return read_as_utf16_; }

private:
    struct Line {
        std::string text;     // as written, without its line ending
        std::string ending;   // "\r\n" or "\n"; on the last line also "\r" or nothing
        std::string section;  // name of the section the line lies in ("" before any)
        std::string key;      // lower-case key of a key line, else empty
        std::string value;
    };
    void parse_lines(std::string_view text);
    void add_line(std::string_view raw, std::string_view ending, std::string& section);
    void insert_line(size_t at, Line line);
    void reindex();
    // Index of the last line that belongs to `section`, or nothing.
    std::optional<size_t> end_of_section(const std::string& section) const;

    std::vector<Line> lines_;
    std::map<std::string, size_t> keys_;  // section + '\n' + key -> first line holding it
    std::string line_ending_ = "\r\n";
    bool byte_order_mark_ = false;
    bool read_as_utf16_ = false;
    WriteBack write_back_ = WriteBack::allowed;
};
