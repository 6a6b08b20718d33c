/*
 * Resolves a name into a GDI+ family that has a regular style. It tries, in turn, the name, the
 * generic sans-serif family, the caller's fallback face and any installed family, and marks a
 * fallback once the name itself fails. Each try replaces the held handle through take, so a failed
 * try leaves the object empty for the next one. The installed family found last is remembered
 * process-wide and tried by name before the collection is listed again.
 */
#include "drawing/font_family.h"

#include <vector>

#include "core/platform/installed_fonts.h"
#include "core/text/utf16.h"

namespace drawing {
namespace {

bool has_regular_style(gp::GpFontFamily* family) {
    BOOL available = FALSE;
    // A family counts as usable only when GDI+ reports the regular style available; a failed query
    // counts as unavailable.
    return gpflat::GdipIsStyleAvailable(family, gp::FontStyleRegular, &available) == gp::Ok && available;
}

// The installed family that last stood in for a missing one: later fallbacks go straight to it
// instead of walking the installed fonts again. User-interface thread only, like the whole layer.
std::wstring& any_installed_name() {
    static std::wstring name;
    return name;
}

}  // namespace

FontFamily::FontFamily(std::string_view name, std::string_view fallback_face) {
    if (try_name(to_utf16(name))) return;
    // The first failure's status is kept so that, when every fallback fails too, last_status
    // reports why the asked name failed rather than why the last fallback did.
    const gp::Status missing = last_status();
    fell_back_ = true;
    if (try_generic_sans_serif()) return;
    if (!fallback_face.empty() && try_name(to_utf16(fallback_face))) return;
    if (try_any_installed()) return;
    record_status(missing);
}

FontFamily FontFamily::for_text(std::string_view name, std::string_view text, std::string_view fallback_face) {
    const std::string chosen = readable_family(name, text, fallback_face);
    FontFamily family(chosen, fallback_face);
    // A family that loaded fine still counts as a fallback when readable_family picked another
    // name for the text.
    family.fell_back_ = family.fell_back_ || chosen != name;
    return family;
}

bool FontFamily::try_name(const std::wstring& name) {
    gp::GpFontFamily* family = nullptr;
    const gp::Status made = gpflat::GdipCreateFontFamilyFromName(name.c_str(), nullptr, &family);
    if (!take(made, family)) return false;
    if (has_regular_style(handle())) return true;
    // Dropping the handle makes the object empty again and records FontStyleNotFound as the
    // reason.
    take(gp::FontStyleNotFound, nullptr);
    return false;
}

bool FontFamily::try_generic_sans_serif() {
    gp::GpFontFamily* family = nullptr;
    const gp::Status made = gpflat::GdipGetGenericFontFamilySansSerif(&family);
    if (!take(made, family)) return false;
    if (has_regular_style(handle())) return true;
    take(gp::FontStyleNotFound, nullptr);
    return false;
}

bool FontFamily::try_any_installed() {
    std::wstring& remembered = any_installed_name();
    if (!remembered.empty() && try_name(remembered)) return true;

    gp::GpFontCollection* installed = nullptr;  // the system's collection: not ours to delete
    INT count = 0;
    if (!record_status(gpflat::GdipNewInstalledFontCollection(&installed)) ||
        !record_status(gpflat::GdipGetFontCollectionFamilyCount(installed, &count)) || count <= 0)
        return false;
    std::vector<gp::GpFontFamily*> families(static_cast<size_t>(count));
    INT found = 0;
    if (!record_status(gpflat::GdipGetFontCollectionFamilyList(installed, count, families.data(), &found)))
        return false;
    for (INT i = 0; i < found; ++i) {
        if (!has_regular_style(families[static_cast<size_t>(i)])) continue;
        gp::GpFontFamily* copy = nullptr;  // the list's entries belong to the collection
        const gp::Status made = gpflat::GdipCloneFontFamily(families[static_cast<size_t>(i)], &copy);
        if (!take(made, copy)) continue;
        remembered = to_utf16(name());
        return true;
    }
    return false;
}

std::string FontFamily::name() const {
    WCHAR buffer[LF_FACESIZE] = {};
    if (!record_status(gpflat::GdipGetFamilyName(handle(), buffer, LANG_NEUTRAL))) return {};
    return to_utf8(buffer);
}

}  // namespace drawing
