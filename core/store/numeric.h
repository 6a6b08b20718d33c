#pragma once
// How the program compares and converts the numbers it keeps in the effect store.

// Two stored numbers are the same when they differ by at most 1e-7.
bool numbers_equal(double a, double b);
// A stored number counts as set when its magnitude exceeds 1e-7.
bool number_is_nonzero(double value);
// A stored number used as an integer is truncated toward zero; values beyond the int range saturate.
int number_as_integer(double value);
