/*
 * Stores one measured level per effect file as four keys (size, time, lufs, peak) in a section
 * named by the file's path part, using only IniDocument's get and set. read_level takes a level
 * only when all four keys parse in full and the loudness and peak lie in range. write_level checks
 * the name and the range first and then sets the four keys one after another.
 */
#include "core/settings/loudness_levels.h"

#include <charconv>

namespace {

constexpr std::string_view kSizeKey = "size", kTimeKey = "time", kLoudnessKey = "lufs", kPeakKey = "peak";
// Beyond what any recording measures: a value outside is not ours.
constexpr double kQuietest = -200.0, kLoudest = 50.0, kLargestPeak = 1000.0;

// Parses the whole value with from_chars, so a missing or empty value, trailing text as in "12x",
// a leading '+', a minus sign on an unsigned number, or a value too large for the type all give
// nothing.
template <typename Number>
std::optional<Number> number(const IniDocument& doc, std::string_view section, std::string_view key) {
    std::optional<std::string> text = doc.get(section, key);
    if (!text || text->empty()) return std::nullopt;
    Number value{};
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// to_chars writes the shortest text that from_chars reads back as the same number, so 0.1 is
// stored as "0.1".
template <typename Number>
std::string text_of(Number value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// NaN and infinity fail every comparison here.
bool in_range(double loudness, double peak) { return loudness >= kQuietest && loudness <= kLoudest && peak >= 0 && peak <= kLargestPeak; }

// set trims the name it is given, so " a.wav" would land in the section of "a.wav" and the two
// files would share one level.
bool can_be_section(std::string_view name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.front() == '\t' || name.back() == '\t') return false;
    for (char c : name)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

}  // namespace

std::wstring loudness_path(const std::wstring& run_directory) { return run_directory + L"\\loudness.ini"; }

std::optional<StoredLevel> read_level(const IniDocument& doc, std::string_view file_part) {
    if (!can_be_section(file_part)) return std::nullopt;
    auto size = number<uint64_t>(doc, file_part, kSizeKey);
    auto time = number<uint64_t>(doc, file_part, kTimeKey);
    auto loudness = number<double>(doc, file_part, kLoudnessKey);
    auto peak = number<double>(doc, file_part, kPeakKey);
    // Any one key missing or bad drops the whole level, so a half-written section reads as not
    // measured.
    if (!size || !time || !loudness || !peak) return std::nullopt;
    if (!in_range(*loudness, *peak)) return std::nullopt;
    return StoredLevel{{*size, *time}, *loudness, *peak};
}

bool write_level(IniDocument& doc, std::string_view file_part, const StoredLevel& level) {
    // Both checks come before the first set, so a refused level leaves the document as it was.
    if (!can_be_section(file_part) || !in_range(level.integrated, level.sample_peak)) return false;
    doc.set(file_part, kSizeKey, text_of(level.stamp.size));
    doc.set(file_part, kTimeKey, text_of(level.stamp.write_time));
    doc.set(file_part, kLoudnessKey, text_of(level.integrated));
    doc.set(file_part, kPeakKey, text_of(level.sample_peak));
    return true;
}
