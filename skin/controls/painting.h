#pragma once
// The frame of every control painter: a snapshot of the skinned background behind the control, a
// drawing surface on it, and the one copy to the screen; and the few shapes the families share.
#include <windows.h>

#include <optional>
#include <string_view>

#include "drawing/colour.h"
#include "drawing/graphics.h"
#include "drawing/path.h"
#include "drawing/round_rect.h"
#include "skin/window/background_snapshot.h"

namespace control_skins {

inline constexpr COLORREF white = 0xFFFFFF, black = 0;
inline constexpr COLORREF focus_halo_colour = 0xDDCA22;  // the focus halo keeps this, whatever the accent
inline constexpr COLORREF disabled_grey = 0xC0C0C0;
// Pixels of this colour are left out when a picture is copied with TransparentBlt: the areas a
// painter leaves to the control's own drawing or to its child windows.
inline constexpr COLORREF transparent_key = 0xFF00FF;

using drawing::argb_from_colorref;
inline Argb argb(COLORREF colour, int alpha) { return argb_from_colorref(colour, alpha); }

// A control's picture in the making: the background behind `area` (control window coordinates) and
// a surface on it. Empty when the control has no skinned background.
class Canvas {
public:
    Canvas(HWND control, const RECT& area);
    explicit operator bool() const { return snapshot_.dc() != nullptr; }
    // The surface, made on first use: a picture found in a control's face cache needs none.
    drawing::Graphics& graphics();
    HDC dc() const { return snapshot_.dc(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Ends drawing and copies the picture to (x, y) of `target`.
    void copy_to(HDC target, int x = 0, int y = 0);

private:
    SnapshotScope snapshot_;
    std::optional<drawing::Graphics> graphics_;
    int width_, height_;
};

// The control's client rectangle.
RECT client_area(HWND control);

using drawing::fill_gradient;
using drawing::fill_vertical;
using drawing::outline;
using drawing::round_rect;

// The visible scroll bars of a control (a list, an edit) in its window coordinates; their count.
// The system draws them: the skin's frame leaves them out.
int scroll_bar_areas(HWND control, RECT (&areas)[2]);
// Lets the system draw the control's scroll bars and nothing else of its frame.
void draw_scroll_bars(HWND control);

// The control's text colour ("Kj_Ztys"; black when it has none).
COLORREF text_colour(HWND control);

}  // namespace control_skins
