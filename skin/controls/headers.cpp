/*
 * Skins header controls, both those directly under the parent and the one inside each list view.
 * skin_headers registers each with header_procedure and records its button style, its image list
 * and, for a list view's header, its font. header_procedure keeps the hovered item, the pressed
 * item and the held button in the HeaderSkin. On mouse events it lets the control act first and
 * then repaints through paint_header, so the skin's picture lands last. paint_header reads every
 * item again on each call and draws faces and separators, then icons, then texts on a canvas of
 * the window area, and copies the result into the window DC.
 */
#include "skin/controls/headers.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text/utf16.h"
#include "drawing/linear_gradient_brush.h"
#include "drawing/painted_text.h"
#include "drawing/solid_brush.h"
#include "drawing/string_format.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"

namespace control_skins {

namespace {

constexpr int no_item = -1;
constexpr int text_padding = 6;  // between an item's edge and its content
constexpr int icon_gap = 4;      // between the icon and the text
// Size in wide characters of the buffer that receives an item's text, terminator included.
constexpr int longest_text = 260;

const ControlSkinOptions& options() { return skin_state().options; }

// What one item shows, where.
struct HeaderItem {
    // The item's rectangle in the header's client coordinates.
    gp::RectF box;
    std::string text;
    int format = 0;
    // The item's image-list index, or -1 when its format lacks HDF_IMAGE.
    int image = -1;
};

// Queries count, rectangle, text, format and image for every item on each call, with no caching.
// Texts are converted to UTF-8. For example, in a list view whose header is 500 wide and whose
// last item ends at 420, that item's box is widened to reach 500.
std::vector<HeaderItem> header_items(HWND header) {
    std::vector<HeaderItem> items;
    const auto count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    const bool in_list_view = class_is(GetParent(header), WC_LISTVIEWW);
    const RECT whole = client_area(header);
    for (int i = 0; i < count; ++i) {
        RECT r{};
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        // A list view's last column reaches the header's right edge, as its rows do.
        if (in_list_view && i == count - 1) r.right = std::max(r.right, whole.right);
        wchar_t text[longest_text] = L"";
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
        item.pszText = text;
        item.cchTextMax = longest_text;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        items.push_back({gp::RectF(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
                                   static_cast<float>(r.bottom - r.top)),
                         to_utf8(text), item.fmt, (item.fmt & HDF_IMAGE) ? item.iImage : -1});
    }
    return items;
}

// The item under a point of the header's client area; no_item on none (or on a divider).
int item_at(HWND header, LPARAM position) {
    HDHITTESTINFO hit{};
    // Casting through short keeps coordinates left of or above the header negative.
    hit.pt = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    const auto item = static_cast<int>(SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    return (hit.flags & HHT_ONHEADER) ? item : no_item;
}

LRESULT CALLBACK header_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HeaderSkin* skin = find_skin<HeaderSkin>(window);
    WindowSkin* r = owner_record(window);
    if (!skin || !r) return call_previous(window, message, wparam, lparam);
    switch (message) {
    // A moved header is repainted at once, since its picture depends on what lies behind it.
    case WM_MOVE: paint_header(window); break;
    case WM_PAINT: {
        {
            // The paint scope ends with this block. The message then goes to DefWindowProcW, so
            // the control's own procedure never paints.
            PaintScope paint(window);
            paint_header(window);
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // The skin paints every pixel: nothing to erase first.
    case WM_ERASEBKGND: return 1;
    case WM_NCPAINT: paint_header(window); return 0;
    case WM_MOUSEMOVE: {
        // The header draws its own tracking states on the spot: the skin's picture goes over them.
        const LRESULT result = call_previous(window, message, wparam, lparam);
        const int item = item_at(window, lparam);
        // The last argument is true when the pointer moved onto another item, or while the button
        // is held.
        if (note_hover(window, *r, *skin, hover_header, item != skin->hovered_item || skin->button_held)) {
            skin->hovered = true;
            skin->hovered_item = item;
            paint_header(window);
        }
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // The pressed item is taken on button down and cleared on button up. The control handles
        // the click first, then the skin paints over its pressed look.
        skin->button_held = message == WM_LBUTTONDOWN;
        skin->pressed_item = skin->button_held ? item_at(window, lparam) : no_item;
        const LRESULT result = call_previous(window, message, wparam, lparam);
        paint_header(window);
        return result;
    }
    case WM_MOUSELEAVE:
        r->control_hover.shown = 0;
        skin->hovered = false;
        skin->hovered_item = no_item;
        paint_header(window);
        break;
    default: break;
    }
    return call_previous(window, message, wparam, lparam);
}

}  // namespace

void paint_header(HWND header) {
    HeaderSkin* skin = find_skin<HeaderSkin>(header);
    if (!skin) return;
    Canvas canvas(header, window_area(header));
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    const ControlSkinOptions& o = options();
    const COLORREF accent = o.accent_colour;
    const std::vector<HeaderItem> items = header_items(header);
    for (size_t i = 0; i < items.size(); ++i) {
        const gp::RectF& b = items[i].box;
        const auto index = static_cast<int>(i);
        // The base fill is white at list alpha when that is set, otherwise opaque white.
        g.fill_rectangle(drawing::SolidBrush(o.list_alpha_set ? argb(white, o.list_alpha) : argb_from_colorref(white)), b);
        drawing::Path face;
        face.add_rectangle(b.X, b.Y, b.Width, b.Height);
        const float bottom = b.Y + b.Height;
        // The pressed item takes precedence, then the hovered item of a button-style header, then
        // the other items of a button-style header. Items of a flat header get a faint accent
        // gradient. Each gradient runs from b.Y to bottom.
        if (skin->button_held && index == skin->pressed_item)
            fill_vertical(g, face, b.X, b.Y, bottom, argb(black, 30), argb(white, 120));
        else if (skin->header_buttons && skin->hovered && index == skin->hovered_item)
            fill_vertical(g, face, b.X, b.Y, bottom, argb(accent, 60), argb(black, 30));
        else if (skin->header_buttons)
            fill_vertical(g, face, b.X, b.Y, bottom, argb(white, 80), argb(accent, 120));
        else
            fill_vertical(g, face, b.X, b.Y, bottom, argb(accent, 60), argb(accent, 10));
        // The separator is the item's rightmost column, shading from dark at the top to light at
        // the bottom.
        const float edge = b.X + b.Width - 1;
        g.draw_line(drawing::Pen(drawing::LinearGradientBrush({edge, b.Y}, {edge, bottom + 1}, argb(black, 60), argb(white, 50)), 1),
                    edge, b.Y, edge, bottom);
    }

    // Icons beside the texts; the content of an item is aligned as its format asks.
    const drawing::TextFont font{skin->font.face, static_cast<float>(skin->font.size), skin->font.style};
    int icon_w = 0, icon_h = 0;
    if (skin->image_list) ImageList_GetIconSize(skin->image_list, &icon_w, &icon_h);
    struct Placed {
        float icon_x, text_x;
    };
    std::vector<Placed> placed;
    for (const HeaderItem& item : items) {
        const bool icon = item.image >= 0 && skin->image_list;
        const int text_w = item.text.empty() ? 0 : drawing::measure_text(item.text, font);
        // The icon gap counts only when there is both an icon and text.
        const float content = static_cast<float>((icon ? icon_w + (text_w ? icon_gap : 0) : 0) + text_w);
        const gp::RectF& b = item.box;
        float x = b.X + text_padding;
        // Example: an item at x 100, width 120, with a 16-wide icon and 50-wide text gives content
        // 16+4+50=70. Centred, x is 100+(120-70)/2=125, the icon goes at 125 and the text at 145.
        // Right-aligned, x is 100+120-6-70=144. Content wider than the box is clamped to start at
        // b.X+6.
        if ((item.format & HDF_JUSTIFYMASK) == HDF_CENTER) x = b.X + (b.Width - content) / 2;
        else if ((item.format & HDF_JUSTIFYMASK) == HDF_RIGHT) x = b.X + b.Width - text_padding - content;
        x = std::max(x, b.X + text_padding);
        placed.push_back({x, icon ? x + static_cast<float>(icon_w + icon_gap) : x});
    }
    if (skin->image_list) {
        // ImageList_Draw is GDI, so icons go through a DC of the GDI+ graphics.
        drawing::GraphicsDc gdi(g);
        for (size_t i = 0; i < items.size(); ++i) {
            const HeaderItem& item = items[i];
            if (item.image < 0) continue;
            const gp::RectF& b = item.box;
            ImageList_Draw(skin->image_list, item.image, gdi.get(), static_cast<int>(placed[i].icon_x),
                           static_cast<int>(b.Y + (b.Height - static_cast<float>(icon_h)) / 2), ILD_TRANSPARENT);
        }
    }
    // One line per item, vertically centred, cut with an ellipsis when too long.
    drawing::StringFormat format(gp::StringFormatFlagsNoWrap, gp::StringAlignmentNear, gp::StringAlignmentCenter);
    format.set_trimming(gp::StringTrimmingEllipsisCharacter);
    const drawing::SolidBrush ink(argb_from_colorref(black));
    for (size_t i = 0; i < items.size(); ++i) {
        const HeaderItem& item = items[i];
        if (item.text.empty()) continue;
        const gp::RectF& b = item.box;
        const float right = b.X + b.Width - text_padding;
        // An item left with no room right of its icon gets no text.
        if (right <= placed[i].text_x) continue;
        g.draw_string(item.text, skin->text_font(item.text),
                      gp::RectF(placed[i].text_x, b.Y, right - placed[i].text_x, b.Height), format, ink);
    }
    WindowDc dc(header, true);
    canvas.copy_to(dc.get());
}

// A standalone header keeps the skin's default font. Only a list view's header has its font
// queried.
void skin_headers(int window_index, HWND parent) {
    if (!options().skin_controls) return;
    auto add = [window_index](HWND header, bool of_list_view) {
        HeaderSkin* made = register_control<HeaderSkin>(window_index, header, header_procedure);
        if (!made) return;  // skinned in another family already
        HeaderSkin& skin = *made;
        skin.header_buttons = (GetWindowLongPtrW(header, GWL_STYLE) & HDS_BUTTONS) != 0;
        skin.image_list = reinterpret_cast<HIMAGELIST>(SendMessageW(header, HDM_GETIMAGELIST, 0, 0));
        if (of_list_view) skin.font = query_font(header);
    };
    for_each_child(parent, WC_HEADERW, [&](HWND header) { add(header, false); });
    for_each_child(parent, WC_LISTVIEWW, [&](HWND list) {
        if (HWND header = FindWindowExW(list, nullptr, WC_HEADERW, nullptr)) add(header, true);
    });
}

}  // namespace control_skins
