#pragma once
// What a pressed hotkey does.

// The feedback event of 标签4 for hotkey `identifier`: the stop slot's hotkey (141) stops playback,
// the continue slot's (142) continues it, any other record's hotkey plays that record's slot. A record
// without a hotkey (字符键 0) never matches, whatever its 标识符 still holds.
void dispatch_hotkey(int identifier);
