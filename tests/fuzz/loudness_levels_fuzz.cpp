// loudness.ini on arbitrary bytes: every level read lies in range, a level written for any section
// name found reads back as written, and one that could not be read back (not finite) is not written.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/settings/loudness_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    IniDocument doc = IniDocument::parse(text);
    // Every bracketed name in the input, as a file part.
    for (size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
        size_t close = text.find(']', open);
        if (close == std::string_view::npos) break;
        std::string part(text.substr(open + 1, close - open - 1));
        if (std::optional<StoredLevel> level = read_level(doc, part)) {
            if (!(level->integrated >= -200 && level->integrated <= 50) || !(level->sample_peak >= 0 && level->sample_peak <= 1000))
                std::abort();
        }
        for (double bad : {INFINITY, -INFINITY, NAN}) {
            std::string before = doc.text();
            if (write_level(doc, part, StoredLevel{{size, size}, bad, 0.5}) || write_level(doc, part, StoredLevel{{size, size}, -20, bad}))
                std::abort();
            if (doc.text() != before) std::abort();
        }
        StoredLevel written{{size, size * 7}, -23.5, 0.25};
        write_level(doc, part, written);
        std::optional<StoredLevel> back = read_level(IniDocument::parse(doc.text()), part);
        if (back && !(*back == written)) std::abort();
    }
    return 0;
}
