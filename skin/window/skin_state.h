#pragma once
// What every skinned window of the process shares, whichever SkinEngine attached it: the theme, the
// caption icon, the control-skin options and the first-size flag. Plain globals of the
// user-interface thread.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/gdi_owners.h"
#include "drawing/gdiplus_session.h"

// Placements of a skin picture.
enum PictureMode : int {
    picture_top_left = 0,   // natural size at (0, 0); right and bottom edges faded
    picture_top_right = 1,  // natural size at the right; left and bottom edges faded
    picture_centred = 2,
    picture_stretched = 3,
    picture_tiled = 4,      // a strip of mirrored copies across the top
};

struct SkinTheme {
    COLORREF colour = GetSysColor(COLOR_BTNFACE);  // top byte 0xFF when sampled from a picture
    std::vector<uint8_t> picture;                   // encoded; empty = none
    std::uint64_t picture_key = 0;                  // the picture's fingerprint, made when it is set; 0 = none
    int picture_mode = picture_top_left;
};

inline constexpr COLORREF default_accent_colour = 0xDDCA22;
inline constexpr int default_list_alpha = 160;
inline constexpr int default_slider_style = 1;

struct ControlSkinOptions {
    bool skin_controls = true;
    int list_alpha = default_list_alpha;
    bool list_alpha_set = false;
    COLORREF accent_colour = default_accent_colour;
    int slider_style = default_slider_style;
};

// How a container is skinned; an omitted argument takes its default.
struct ContainerOptions {
    std::optional<bool> skin_background;  // 1: the skin paints the container's face
    std::optional<COLORREF> tint_colour;  // 0: no tint
    std::optional<int> tint_alpha;        // 255
    std::optional<bool> framed;           // 0
};

// A picture button's pictures (encoded) for each of its states; an empty one leaves that state's
// look to the skin.
struct StatePictures {
    std::vector<uint8_t> normal, hover, pressed, disabled;
};

// A picture button: its one picture (`pictures.normal`) beside (layout non-zero) or above its
// caption; or, with `per_state`, a picture for each state.
struct PictureButtonLooks {
    bool per_state = false;
    StatePictures pictures;
    int layout = 0;
};

// How a toolbar is skinned; an omitted argument takes its default.
struct ToolbarOptions {
    std::optional<COLORREF> background_colour;  // the colour the toolbar paints its ground in; the button face
    std::optional<COLORREF> tint_colour;        // of the container a toolbar with children becomes
    std::optional<int> tint_alpha;
};

class WindowSkin;

struct SkinState {
    std::optional<drawing::GdiplusUse> gdiplus;  // held from skin_start until the last engine ends
    UniqueIcon caption_icon;
    bool first_size_pending = true;
    SkinTheme theme;
    ControlSkinOptions options;
    // The control pass: registers and subclasses a parent's standard child controls for window index
    // W. The control skins install it; until then attaching skins the frame alone.
    std::function<void(int window_index, HWND parent)> control_pass;
    // Paints a skinned owner-drawn button for its parent's WM_DRAWITEM; false when the item is not one.
    std::function<bool(WindowSkin& parent, const DRAWITEMSTRUCT& item)> draw_owner_button;
    // Skins a container (a tab control, a panel) so that the controls inside it are skinned too.
    std::function<void(HWND container, const ContainerOptions& options)> skin_container;
    // Lays a container's translucent tint over a snapshot of its background (a no-op without one);
    // `area` is where the snapshot lies in the container's window coordinates.
    std::function<void(HWND container, HDC snapshot, const RECT& area)> tint_container;
    // Makes a button a picture button of its skinned window; false when it has none.
    std::function<bool(HWND button, const PictureButtonLooks& looks, const std::string& tooltip)> skin_picture_button;
    // Skins a toolbar; a toolbar holding controls also becomes a container. Its first child, or null.
    std::function<HWND(HWND toolbar, const ToolbarOptions& options)> skin_toolbar;
    std::function<void(HWND container, int alpha)> set_container_tint_alpha;
};

SkinState& skin_state();

// Once at program start, before any window is skinned: GDI+, the caption icon and the defaults.
void skin_start();
// When the last SkinEngine ends: the caption icon and the skin's use of GDI+ go.
void skin_end();
