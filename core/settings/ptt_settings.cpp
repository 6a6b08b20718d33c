/*
 * Reads and writes the push-to-talk keys of settings.ini. The key is stored by name through the
 * hotkey parser and key_name, the mode as case-blind text, and the two timings as IntKeys held to
 * their ranges.
 */
#include "core/settings/ptt_settings.h"

#include "core/text/key_names.h"

namespace {

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_ascii_case_blind(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

}  // namespace

int key_from_name(std::string_view name) {
    // A combination's reader, held to a key alone.
    int modifiers = 0, key = 0;
    // parse_hotkey_text fills both modifiers and key. A name that carries any modifier, such as a
    // combination with CTRL, is no single key and gives 0.
    return parse_hotkey_text(name, modifiers, key) && modifiers == 0 ? key : 0;
}

PttSettings read_ptt(const IniDocument& doc) {
    PttSettings s;
    s.key = key_from_name(doc.get(kPttSection, kPttKeyKey).value_or(""));
    const std::string mode = doc.get(kPttSection, kPttModeKey).value_or("");
    // Only "tap" in any ASCII case selects tap; anything else, empty included, reads as hold.
    s.mode = same_ascii_case_blind(mode, kPttTapText) ? PttMode::tap : PttMode::hold;
    s.lead_ms = read_int(doc, kPttLeadKey);
    s.tail_ms = read_int(doc, kPttTailKey);
    return s;
}

void write_ptt(IniDocument& doc, const PttSettings& s) {
    doc.set(kPttSection, kPttKeyKey, key_name(s.key));
    doc.set(kPttSection, kPttModeKey, s.mode == PttMode::tap ? kPttTapText : kPttHoldText);
    write_int(doc, kPttLeadKey, s.lead_ms);
    write_int(doc, kPttTailKey, s.tail_ms);
}
