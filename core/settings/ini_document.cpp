#include "core/settings/ini_document.h"

#include <algorithm>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSpaces = " \t";

std::string_view trim(std::string_view s) {
    size_t first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(kSpaces);
    return s.substr(first, last - first + 1);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Well-formed UTF-8 without zero bytes or other control characters than tab: text a person wrote.
bool is_text_line(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t') return false;
            ++i;
            continue;
        }
        size_t extra = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
        if (extra == 0 || i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        auto second = static_cast<unsigned char>(s[i + 1]);
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
            (c == 0xF4 && second > 0x8F))
            return false;
        i += extra + 1;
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

std::string index_key(std::string_view section, std::string_view key) {
    std::string k = lower(section);
    k += '\n';
    k += lower(key);
    return k;
}

}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    if (text.size() > kMaxIniBytes) return doc;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        doc.byte_order_mark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    size_t first_newline = text.find('\n');
    if (first_newline != std::string_view::npos && (first_newline == 0 || text[first_newline - 1] != '\r')) doc.line_ending_ = "\n";
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        doc.add_line(raw);
    }
    doc.reindex();
    return doc;
}

void IniDocument::add_line(std::string_view raw) {
    if (!is_text_line(raw)) return;
    Line line{std::string(raw), current_section_, {}, {}};
    std::string_view t = trim(raw);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
        current_section_ = lower(trim(t.substr(1, t.size() - 2)));
        line.section = current_section_;
    } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
        size_t equals = t.find('=');
        std::string_view key = equals == std::string_view::npos ? std::string_view{} : trim(t.substr(0, equals));
        if (!key.empty()) {
            line.key = lower(key);
            line.value = std::string(trim(t.substr(equals + 1)));
        }
    }
    lines_.push_back(std::move(line));
}

void IniDocument::reindex() {
    keys_.clear();
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].key.empty()) keys_.try_emplace(lines_[i].section + '\n' + lines_[i].key, i);
    }
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
    auto it = keys_.find(index_key(section, key));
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
    std::string s = lower(trim(section)), k = lower(trim(key)), v = one_line(value);
    std::string text = one_line(key) + "=" + v;
    auto it = keys_.find(s + '\n' + k);
    if (it != keys_.end()) {
        lines_[it->second].text = std::move(text);
        lines_[it->second].value = std::move(v);
        return;
    }
    Line entry{std::move(text), s, k, std::move(v)};
    auto is_header = [&](const Line& l) {
        std::string_view t = trim(l.text);
        return l.section == s && l.key.empty() && !t.empty() && t.front() == '[';
    };
    std::optional<size_t> end = end_of_section(s);
    if (s.empty() || std::any_of(lines_.begin(), lines_.end(), is_header)) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(end ? *end + 1 : 0), std::move(entry));
    } else {
        if (!lines_.empty() && !trim(lines_.back().text).empty()) lines_.push_back(Line{{}, lines_.back().section, {}, {}});
        std::string header = one_line(section);
        header.insert(header.begin(), '[');
        header.push_back(']');
        lines_.push_back(Line{std::move(header), s, {}, {}});
        lines_.push_back(std::move(entry));
    }
    current_section_ = lines_.back().section;
    reindex();
}

std::string IniDocument::text() const {
    std::string out = byte_order_mark_ ? std::string(kByteOrderMark) : std::string();
    for (const Line& line : lines_) {
        out += line.text;
        out += line_ending_;
    }
    return out;
}
