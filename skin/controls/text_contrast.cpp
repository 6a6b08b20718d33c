/*
 * Computes the relative luminance of a colour and the mean over one pixel row of a device context,
 * and picks black or white text from it.
 */
#include "skin/controls/text_contrast.h"

#include <cmath>

namespace control_skins {

namespace {

double channel_luminance(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relative_luminance(COLORREF colour) {
    return 0.2126 * channel_luminance(GetRValue(colour)) + 0.7152 * channel_luminance(GetGValue(colour)) +
           0.0722 * channel_luminance(GetBValue(colour));
}

double mean_luminance(HDC picture, int left, int right, int y) {
    double sum = 0;
    int count = 0;
    for (int x = left; x < right; ++x, ++count) sum += relative_luminance(GetPixel(picture, x, y));
    // An empty span (right not past left) counts as 1, white, so reads_dark chooses black text.
    return count ? sum / count : 1;
}

bool reads_dark(HDC picture, int left, int right, int y) {
    return mean_luminance(picture, left, right, y) > dark_text_luminance;
}

}  // namespace control_skins
