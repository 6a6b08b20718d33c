// The INI parser and the typed settings on arbitrary bytes: written back with no change, the text is
// the input byte for byte (a UTF-16 input: its UTF-8 form, which reads back as itself); every value
// read lies in its range; and what is written back parses to the same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/settings/playback_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    IniDocument doc = IniDocument::parse(input);
    if (doc.read_as_utf16()) {
        if (IniDocument::parse(doc.text()).text() != doc.text()) std::abort();
    } else if (doc.write_back() != WriteBack::too_large && doc.text() != input) {
        std::abort();
    }
    PlaybackSettings s = read_playback(doc);
    if (s.volume < kVolumeKey.lowest || s.volume > kVolumeKey.highest) std::abort();
    if (s.monitor_volume < kMonitorVolumeKey.lowest || s.monitor_volume > kMonitorVolumeKey.highest) std::abort();
    if (s.fade_out_ms < kFadeOutKey.lowest || s.fade_out_ms > kFadeOutKey.highest) std::abort();
    if (s.device.size() > kMaxDeviceNameBytes || s.monitor.size() > kMaxDeviceNameBytes) std::abort();
    bool loop = read_slot_loop(doc, 1);

    // Written back (a document that may replace its file), the text reads as it did, and a second
    // writing changes nothing.
    if (doc.write_back() != WriteBack::allowed) return 0;
    write_playback(doc, s);
    std::string once = doc.text();
    IniDocument again = IniDocument::parse(once);
    if (!(read_playback(again) == s) || read_slot_loop(again, 1) != loop) std::abort();
    write_playback(again, s);
    if (again.text() != once) std::abort();
    return 0;
}
