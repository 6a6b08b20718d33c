#pragma once
// Texts laid over a picture that varies (a progress bar's fill, a lit button's face) stay readable:
// black where the picture behind them is light, white where it is dark, judged by relative luminance.
#include <windows.h>

namespace control_skins {

// Above this relative luminance black text stands out more than white (4.58:1 either way at it).
inline constexpr double dark_text_luminance = 0.179;

// The relative luminance of a colour (0 black, 1 white).
double relative_luminance(COLORREF colour);
// The mean relative luminance of row `y` of the picture between `left` and `right`.
double mean_luminance(HDC picture, int left, int right, int y);
// Whether black text reads better than white over row `y` of the picture between `left` and `right`.
bool reads_dark(HDC picture, int left, int right, int y);

}  // namespace control_skins
