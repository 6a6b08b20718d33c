#pragma once
// An INI text (UTF-8) kept line by line, so that writing it back keeps everything this program does
// not know: other sections and keys, comments, blank lines and their order. Keys and section names
// compare without regard to ASCII case; "key = value" is trimmed on both sides of the '='.
//
// Whatever the bytes, parsing never fails: a line that is not text (a zero byte, invalid UTF-8) is
// dropped, a line that is neither a section, a key nor a comment is kept as it stands and means
// nothing. Text past kMaxIniBytes is not read at all.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A settings file is a few kilobytes; anything this large is not one.
inline constexpr size_t kMaxIniBytes = 1u << 20;

class IniDocument {
public:
    IniDocument() = default;
    static IniDocument parse(std::string_view text);

    // The value of the first `key` in `section`; nothing when there is none.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // Replaces the key's value where it stands, or adds the key at the end of its section (adding
    // the section at the end of the text when there is none).
    void set(std::string_view section, std::string_view key, std::string_view value);

    // The text to write: the lines in order, with the line ending the text came with.
    std::string text() const;

private:
    struct Line {
        std::string text;     // as written, without its line ending
        std::string section;  // lower-case name of the section the line lies in ("" before any)
        std::string key;      // lower-case key of a key line, else empty
        std::string value;
    };
    void add_line(std::string_view raw);
    void reindex();
    // Index of the last line that belongs to `section`, or nothing.
    std::optional<size_t> end_of_section(const std::string& section) const;

    std::vector<Line> lines_;
    std::map<std::string, size_t> keys_;  // section + '\n' + key -> first line holding it
    std::string current_section_;
    std::string line_ending_ = "\r\n";
    bool byte_order_mark_ = false;
};
