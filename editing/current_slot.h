#pragma once
// The slot of the button last right-clicked (1..120 the effect buttons, 141 停止, 142 继续); 0 at
// start. The context menu's items work on it.
extern int current_slot;
