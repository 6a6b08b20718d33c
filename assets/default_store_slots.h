#pragma once
// The records of the store written on first run: the five themed pages (slots 1..100) with effects
// from the carried archive, and the titles of the stop (141) and continue (142) buttons.
#include <span>

struct DefaultSlot {
    int slot;
    const char* title;  // UTF-8 button caption
    const char* file;   // UTF-8 path inside the "music" folder; empty for the transport buttons
};

std::span<const DefaultSlot> default_store_slots();
