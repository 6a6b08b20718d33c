// Push-to-talk's settings on arbitrary bytes: the key read is 0 or a named key whose name reads back
// as it, the delays lie in their ranges, and what is written reads back as it was.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/settings/ptt_settings.h"
#include "core/text/key_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const int key = key_from_name(text);
    if (key != 0 && (key_name(key).empty() || key_from_name(key_name(key)) != key)) std::abort();

    IniDocument doc = IniDocument::parse(text);
    const PttSettings s = read_ptt(doc);
    if (s.key != 0 && key_name(s.key).empty()) std::abort();
    if (s.lead_ms < kPttLeadKey.lowest || s.lead_ms > kPttLeadKey.highest) std::abort();
    if (s.tail_ms < kPttTailKey.lowest || s.tail_ms > kPttTailKey.highest) std::abort();
    write_ptt(doc, s);
    if (!(read_ptt(IniDocument::parse(doc.text())) == s)) std::abort();
    return 0;
}
