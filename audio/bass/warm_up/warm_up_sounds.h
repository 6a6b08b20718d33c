#pragma once
// Resource numbers of the silent files bass.dll carries to start its codec framework with.
#define IDR_WARM_UP_M4A 101
#define IDR_WARM_UP_FLAC 102
