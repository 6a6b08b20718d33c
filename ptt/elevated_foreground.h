#pragma once
// Whether keys sent now would reach the foreground program. The system keeps input sent by a program
// away from programs of a higher integrity level (run as administrator) than its own.

// True when the foreground window belongs to another process that runs with more rights than this
// one: elevated, or one whose token this process may not even read (another user's, a protected or
// higher-level process). False when this process is elevated itself, or no window is in front.
bool foreground_out_of_reach();
