// The INI parser and the typed settings on arbitrary bytes: every value read lies in its range, and
// what is written back parses to the same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/settings/playback_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniDocument doc = IniDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    PlaybackSettings s = read_playback(doc);
    if (s.volume < kVolumeKey.lowest || s.volume > kVolumeKey.highest) std::abort();
    if (s.monitor_volume < kMonitorVolumeKey.lowest || s.monitor_volume > kMonitorVolumeKey.highest) std::abort();
    if (s.fade_out_ms < kFadeOutKey.lowest || s.fade_out_ms > kFadeOutKey.highest) std::abort();
    if (s.device.size() > kMaxDeviceNameBytes || s.monitor.size() > kMaxDeviceNameBytes) std::abort();
    bool loop = read_slot_loop(doc, 1);

    // Written back, the text reads as it did, and a second writing changes nothing.
    write_playback(doc, s);
    std::string once = doc.text();
    IniDocument again = IniDocument::parse(once);
    if (!(read_playback(again) == s) || read_slot_loop(again, 1) != loop) std::abort();
    write_playback(again, s);
    if (again.text() != once) std::abort();
    return 0;
}
