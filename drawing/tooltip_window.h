#pragma once
// A tooltip control for the tools (rectangles) of one window. The tooltip window is owned by that
// window and destroyed with this object, so opening and closing windows leaves no tooltips behind.
#include <windows.h>

#include <string_view>

#include "core/platform/gdi_owners.h"

namespace drawing {

class ToolTipWindow {
public:
    ToolTipWindow() = default;
    // A tooltip for `owner`'s tools, always shown (also when the owner is inactive); a balloon with
    // the flag.
    ToolTipWindow(HWND owner, bool balloon);
    ~ToolTipWindow();
    ToolTipWindow(ToolTipWindow&& other) noexcept;
    ToolTipWindow& operator=(ToolTipWindow&& other) noexcept;
    ToolTipWindow(const ToolTipWindow&) = delete;
    ToolTipWindow& operator=(const ToolTipWindow&) = delete;

    // A tool: the owner's client rectangle `area` showing `text` (UTF-8), numbered `id`.
    bool add_tool(const RECT& area, std::string_view text, UINT_PTR id);
    void delete_tool(UINT_PTR id);
    void move_tool(UINT_PTR id, const RECT& area);
    void set_text(UINT_PTR id, std::string_view text);
    // Passes a mouse message the tooltip does not see by itself (one over the owner's frame),
    // with its point in the owner's client coordinates.
    void relay_mouse(UINT message, POINT client_point);

    void set_background_colour(COLORREF colour);
    void set_text_colour(COLORREF colour);
    void set_max_width(int width);

    HWND window() const { return tooltip_; }
    HWND owner() const { return owner_; }

private:
    void destroy();
    // The tooltip draws its texts itself: its font moves to a family that has glyphs for each new one.
    void fit_font_to(std::string_view text);

    HWND tooltip_ = nullptr;
    HWND owner_ = nullptr;
    UniqueFont font_;  // set on the tooltip when its own font lacks glyphs for a text
};

}  // namespace drawing
