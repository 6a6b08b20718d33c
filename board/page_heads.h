#pragma once
// The effects of the pages shown are made ready to play: the library keeps the first moments of
// each one decoded, so that a click hands the device samples at once, whatever the file's format.
// Pages shown before keep theirs while memory allows; the page shown longest ago gives way first.

// Has the engine decode and keep the heads of the effects on page `page` (0-based) in the
// background, as the newest group. Reads the store; returns at once.
void keep_page_heads(int page);

// The same for the page the effect tab control shows.
void keep_shown_page_heads();
