#pragma once
// A font family found by name among the installed fonts. A family that is not installed (the skin
// asks for "宋体", "黑体" and "Tahoma", which a bare system may lack) falls back, so that text never
// vanishes: to the generic sans-serif family, then to the caller's fallback face (a control's own
// font), then to any installed family that has a regular style. Text is drawn in the family made
// for it (for_text): an installed family that has glyphs for its characters.
#include <string>
#include <string_view>

#include "drawing/gdiplus_object.h"

namespace drawing {

class FontFamily : public GdiplusObject<gp::GpFontFamily, gpflat::GdipDeleteFontFamily> {
public:
    explicit FontFamily(std::string_view name, std::string_view fallback_face = {});
    // The family that draws `text` readably: the named one when it has glyphs for the text's
    // characters, else the installed family chosen for that text (readable_family).
    static FontFamily for_text(std::string_view name, std::string_view text, std::string_view fallback_face = {});

    // The family's own name (UTF-8); empty on failure.
    std::string name() const;
    // True when another family stands in for the one asked for: it was not found, or lacks the text's glyphs.
    bool fell_back() const { return fell_back_; }

private:
    bool try_name(const std::wstring& name);
    bool try_generic_sans_serif();
    bool try_any_installed();

    bool fell_back_ = false;
};

}  // namespace drawing
