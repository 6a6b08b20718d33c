/*
 * Opens ACM conversion streams to PCM, keeping per source format tag the driver that first
 * converted it so that later opens ask that driver before letting ACM search every driver. Both
 * functions hold the one exclusive lock over the map, so calls from several threads run one at a
 * time.
 */
#include "audio/bass/acm_codecs.h"

#include "audio/bass/srw_hold.h"

#include <map>

namespace {

SRWLOCK g_lock = SRWLOCK_INIT;
std::map<WORD, HACMDRIVER> g_drivers;  // by source format tag

HACMSTREAM try_open(HACMDRIVER driver, const WAVEFORMATEX* source, const WAVEFORMATEX* pcm) {
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, driver, const_cast<WAVEFORMATEX*>(source), const_cast<WAVEFORMATEX*>(pcm), nullptr, 0, 0,
                      ACM_STREAMOPENF_NONREALTIME) != 0)
        return nullptr;
    return stream;
}

}  // namespace

HACMSTREAM open_acm_stream(const WAVEFORMATEX* source, const WAVEFORMATEX* pcm) {
    ExclusiveHold hold(g_lock);
    HACMSTREAM stream = nullptr;
    auto known = g_drivers.find(source->wFormatTag);
    if (known != g_drivers.end()) stream = try_open(known->second, source, pcm);
    if (!stream) {
        stream = try_open(nullptr, source, pcm);
        HACMDRIVERID id = nullptr;
        HACMDRIVER driver = nullptr;
        // A driver is cached only when none was known for the tag: if the cached driver failed and
        // ACM's own search succeeded, the cached one stays.
        if (stream && known == g_drivers.end() &&
            acmDriverID(reinterpret_cast<HACMOBJ>(stream), &id, 0) == 0 && acmDriverOpen(&driver, id, 0) == 0)
            g_drivers[source->wFormatTag] = driver;
    }
    return stream;
}

void forget_acm_drivers() {
    ExclusiveHold hold(g_lock);
    // Each entry was opened here by acmDriverOpen; the map is empty for the next open.
    for (auto& [tag, driver] : g_drivers) acmDriverClose(driver, 0);
    g_drivers.clear();
}
