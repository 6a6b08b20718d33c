#pragma once
// A count of the drawing and window-system objects that are alive right now, kept by their owners.
// The platform's own counters (GetGuiResources) read 0 under Wine, so this count is how a test sees
// that 1,000 repaints or window openings leave nothing behind.
#include <cstdint>

enum class LiveKind : int {
    gdi_object,      // fonts, brushes, pens, bitmaps, regions
    device_context,  // memory DCs and window DCs
    menu,
    gdiplus_object,  // graphics, brushes, pens, paths, fonts, images ... of the drawing layer
    tooltip,
    count_of_kinds
};

namespace live_objects {

// Called by an owner when it takes a new object and when it releases one.
void created(LiveKind kind);
void destroyed(LiveKind kind);

// Objects of one kind, or of every kind, alive now.
std::int64_t count(LiveKind kind);
std::int64_t total();

}  // namespace live_objects
