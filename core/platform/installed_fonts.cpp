/*
 * Lists the installed font families through GDI and reads each family's Unicode coverage.
 * InstalledFonts feeds a font_choice::FontChooser, which picks a family able to draw a given text.
 * families() puts the system message font first, then every other text family once, comparing
 * names without regard to ASCII case. coverage() caches one result per lower-cased name, and
 * failures are cached too. readable_family shares one chooser across callers under a mutex.
 * readable_font makes a new HFONT only when the chosen family differs from the font's own.
 */
#include "core/platform/installed_fonts.h"

#include <algorithm>
#include <cwchar>
#include <mutex>

#include "core/text/utf16.h"

namespace {

// Any size gives the family's full coverage; GDI just needs one to make the font.
constexpr LONG probe_height = -16;

LOGFONTW logfont_of(const std::wstring& face) {
    LOGFONTW font{};
    font.lfHeight = probe_height;
    font.lfCharSet = DEFAULT_CHARSET;
    // The array was zeroed and at most LF_FACESIZE-1 characters are copied, so a long name is cut
    // short but stays terminated.
    std::wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return font;
}

std::string lower_case_key(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return key;
}

// Vertical variants ("@name") and symbol fonts draw no ordinary text.
bool draws_text(const LOGFONTW& font) { return font.lfFaceName[0] != L'@' && font.lfCharSet != SYMBOL_CHARSET; }

template <typename Each>
int CALLBACK visit_font(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM each) {
    // The LPARAM carries a pointer to the caller's callable, and the template parameter types it
    // back; returning 1 continues the enumeration.
    if (draws_text(*font)) (*reinterpret_cast<Each*>(each))(*font);
    return 1;
}

// Calls `each` with every text font GDI enumerates for the face ("" for every family).
template <typename Each>
void enumerate_fonts(const std::wstring& face, Each each) {
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    LOGFONTW wanted = logfont_of(face);
    // An empty face name asks GDI for every family, and a family can appear once per character
    // set; families() removes those repeats.
    EnumFontFamiliesExW(dc.get(), &wanted, visit_font<Each>, reinterpret_cast<LPARAM>(&each), 0);
}

bool is_installed(const std::wstring& face) {
    bool found = false;
    enumerate_fonts(face, [&found](const LOGFONTW&) { found = true; });
    return found;
}

font_choice::Coverage read_coverage(const std::wstring& face) {
    const LOGFONTW wanted = logfont_of(face);
    UniqueFont font(CreateFontIndirectW(&wanted));
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!font || !dc) return {};
    SelectScope selected(dc.get(), font.get());
    const DWORD size = GetFontUnicodeRanges(dc.get(), nullptr);
    // The first call, with a null buffer, only reports the size needed; a size smaller than the
    // GLYPHSET header means the ranges cannot be read.
    if (size < sizeof(GLYPHSET)) return {};
    std::vector<std::byte> buffer(size);
    auto* set = reinterpret_cast<GLYPHSET*>(buffer.data());
    if (GetFontUnicodeRanges(dc.get(), set) != size) return {};
    std::vector<font_choice::CodeRange> ranges;
    for (DWORD i = 0; i < set->cRanges; ++i) {
        const WCRANGE& r = set->ranges[i];
        // A range starting at 0x41 with 26 glyphs becomes 0x41..0x5A; ranges with no glyphs are
        // skipped.
        if (r.cGlyphs > 0) ranges.push_back({r.wcLow, static_cast<char32_t>(r.wcLow + r.cGlyphs - 1)});
    }
    return font_choice::Coverage(std::move(ranges));
}

}  // namespace

LOGFONTW system_message_font() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont;
}

const std::vector<std::string>& InstalledFonts::families() {
    // The list is built on the first call and reused afterwards.
    if (families_) return *families_;
    families_.emplace();
    std::vector<std::string>& names = *families_;
    const std::wstring message_face = system_message_font().lfFaceName;
    // Adding the message font first puts it ahead of every enumerated family; the dedupe below
    // then skips it.
    if (!message_face.empty() && is_installed(message_face)) names.push_back(to_utf8(message_face));
    enumerate_fonts(L"", [&names](const LOGFONTW& font) {
        std::string name = to_utf8(font.lfFaceName);
        const std::string key = lower_case_key(name);
        if (std::none_of(names.begin(), names.end(), [&key](const std::string& n) { return lower_case_key(n) == key; }))
            names.push_back(std::move(name));
    });
    return names;
}

const font_choice::Coverage* InstalledFonts::coverage(std::string_view family) {
    std::string key = lower_case_key(family);
    auto it = coverages_.find(key);
    if (it == coverages_.end()) {
        const std::wstring face = to_utf16(family);
        std::optional<font_choice::Coverage> read;
        // A face that is empty, too long for lfFaceName or not installed is cached as nullopt, so
        // later asks return null without enumerating again.
        if (!face.empty() && face.size() < LF_FACESIZE && is_installed(face)) read = read_coverage(face);
        it = coverages_.emplace(std::move(key), std::move(read)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::string readable_family(std::string_view requested, std::string_view text, std::string_view fallback_face) {
    // These statics are created on the first call and shared by every caller; the lock serialises
    // use of the chooser and its caches.
    static std::mutex choosing;
    static InstalledFonts installed;
    static font_choice::FontChooser chooser(installed);
    const std::lock_guard<std::mutex> hold(choosing);
    return chooser.family_for(requested, text, fallback_face);
}

UniqueFont readable_font(const LOGFONTW& font, std::string_view text) {
    const std::string face = to_utf8(font.lfFaceName);
    const std::wstring family = to_utf16(readable_family(face, text));
    // An empty UniqueFont tells the caller to keep the original font: this happens when the chosen
    // family is the font's own, or too long for lfFaceName.
    if (family == font.lfFaceName || family.size() >= LF_FACESIZE) return UniqueFont();
    LOGFONTW readable = font;
    // Copying the whole LOGFONT keeps the height, weight and other settings, so only the face name
    // changes.
    std::wcsncpy(readable.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    return UniqueFont(CreateFontIndirectW(&readable));
}
