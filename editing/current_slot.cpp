/*
 * Holds the shared slot number, zero until a right click sets it.
 */
#include "editing/current_slot.h"

int current_slot = 0;
