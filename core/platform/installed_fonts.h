#pragma once
// The font families installed on this system as GDI reports them, each with the characters it has
// glyphs for, and the one choice of a family for a text that everything drawing text asks.
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/gdi_owners.h"
#include "core/text/font_choice.h"

class InstalledFonts : public font_choice::FontTable {
public:
    // The system's message font first (the face its own dialogs use), then GDI's order.
    const std::vector<std::string>& families() override;
    // Read once per family from the font GDI makes for that name (GetFontUnicodeRanges).
    const font_choice::Coverage* coverage(std::string_view family) override;

private:
    std::optional<std::vector<std::string>> families_;
    std::map<std::string, std::optional<font_choice::Coverage>> coverages_;  // by name in ASCII lower case
};

// The font the system's message boxes and dialogs use.
LOGFONTW system_message_font();

// The installed family that draws `text` readably: `requested` when it has glyphs for the text's
// characters, else an installed family that has (font_choice::choose_family), remembered per family
// and script for the whole process. Any thread may ask.
std::string readable_family(std::string_view requested, std::string_view text, std::string_view fallback_face = {});

// A copy of `font` in the family that draws `text` readably; none when `font`'s own family does. For
// the controls and tooltips that draw their texts themselves with the font they are given.
UniqueFont readable_font(const LOGFONTW& font, std::string_view text);
