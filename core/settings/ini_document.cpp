#include "core/settings/ini_document.h"

#include <algorithm>

#include "core/text/ascii_case.h"
#include "core/text/utf8.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSpaces = " \t";
// Begins the name of a section whose header is not text. Names given to get and set pass through
// one_line, which leaves no such character in them: they never match it.
constexpr char kForeignSection = '\x01';

std::string_view trim(std::string_view s) {
    size_t first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(kSpaces);
    return s.substr(first, last - first + 1);
}

// Well-formed UTF-8 without zero bytes or other control characters than tab: text a person wrote.
bool is_text_line(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        std::optional<char32_t> c = next_code_point(s, i);
        if (!c || (*c < 0x20 && *c != '\t')) return false;
    }
    return true;
}

// A value as it can stand on one line.
std::string one_line(std::string_view value) {
    std::string out(trim(value));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
    return out;
}

// A section or key name given to get or set, as the lines' names are kept.
std::string name_of(std::string_view given) { return ascii_lower(one_line(given)); }

bool ends_a_line(std::string_view ending) { return !ending.empty() && ending.back() == '\n'; }

}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
    if (text.size() > kMaxIniBytes) return not_read(WriteBack::too_large);
    IniDocument doc;
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        if (std::optional<std::string> utf8 = utf8_from_utf16_bytes(text.substr(2), text[0] == '\xFE')) {
            doc.read_as_utf16_ = doc.byte_order_mark_ = true;
            doc.parse_lines(*utf8);
            return doc;
        }
        // Kept as the bytes it is, and never written over its file: that would mix in UTF-8.
        doc.write_back_ = WriteBack::unknown_encoding;
    } else if (text.starts_with(kByteOrderMark)) {
        doc.byte_order_mark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    doc.parse_lines(text);
    return doc;
}

IniDocument IniDocument::not_read(WriteBack why) {
    IniDocument doc;
    doc.write_back_ = why;
    return doc;
}

void IniDocument::parse_lines(std::string_view text) {
    std::string section;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view ending = end == std::string_view::npos ? "" : "\n";
        if (raw.ends_with('\r')) {
            raw.remove_suffix(1);
            ending = ending.empty() ? "\r" : "\r\n";
        }
        add_line(raw, ending, section);
    }
    if (!lines_.empty() && lines_.front().ending == "\n") line_ending_ = "\n";
    reindex();
}

void IniDocument::add_line(std::string_view raw, std::string_view ending, std::string& section) {
    Line line{std::string(raw), std::string(ending), section, {}, {}};
    const bool text = is_text_line(raw);
    std::string_view t = trim(raw);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
        // A header in another encoding still ends the section before it: the keys below it are not
        // that section's.
        section = text ? ascii_lower(trim(t.substr(1, t.size() - 2))) : kForeignSection + std::string(raw);
        line.section = section;
    } else if (text && !t.empty() && t.front() != ';' && t.front() != '#') {
        size_t equals = t.find('=');
        std::string_view key = equals == std::string_view::npos ? std::string_view{} : trim(t.substr(0, equals));
        if (!key.empty()) {
            line.key = ascii_lower(key);
            line.value = std::string(trim(t.substr(equals + 1)));
        }
    }
    lines_.push_back(std::move(line));
}

void IniDocument::insert_line(size_t at, Line line) {
    // The last line may have had no line ending: the new one must not join it.
    if (at > 0 && !ends_a_line(lines_[at - 1].ending)) lines_[at - 1].ending = line_ending_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniDocument::reindex() {
    keys_.clear();
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].key.empty()) keys_.try_emplace(lines_[i].section + '\n' + lines_[i].key, i);
    }
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
    auto it = keys_.find(name_of(section) + '\n' + name_of(key));
    if (it == keys_.end()) return std::nullopt;
    return lines_[it->second].value;
}

std::optional<size_t> IniDocument::end_of_section(const std::string& section) const {
    std::optional<size_t> last;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].section != section) continue;
        // A section's trailing blank lines stay between it and the next one.
        if (!trim(lines_[i].text).empty() || !last) last = i;
    }
    return last;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    std::string s = name_of(section), k = name_of(key), v = one_line(value);
    std::string text = one_line(key) + "=" + v;
    auto it = keys_.find(s + '\n' + k);
    if (it != keys_.end()) {
        lines_[it->second].text = std::move(text);
        lines_[it->second].value = std::move(v);
        return;
    }
    Line entry{std::move(text), line_ending_, s, k, std::move(v)};
    auto is_header = [&](const Line& l) {
        std::string_view t = trim(l.text);
        return l.section == s && l.key.empty() && !t.empty() && t.front() == '[';
    };
    std::optional<size_t> end = end_of_section(s);
    if (s.empty() || std::any_of(lines_.begin(), lines_.end(), is_header)) {
        insert_line(end ? *end + 1 : 0, std::move(entry));
    } else {
        if (!lines_.empty() && !trim(lines_.back().text).empty())
            insert_line(lines_.size(), Line{{}, line_ending_, lines_.back().section, {}, {}});
        insert_line(lines_.size(), Line{"[" + one_line(section) + "]", line_ending_, s, {}, {}});
        insert_line(lines_.size(), std::move(entry));
    }
    reindex();
}

std::string IniDocument::text() const {
    std::string out = byte_order_mark_ ? std::string(kByteOrderMark) : std::string();
    if (read_as_utf16_) {
        out += kConvertedNote;
        out += line_ending_;
    }
    for (const Line& line : lines_) {
        out += line.text;
        out += line.ending;
    }
    return out;
}
