// The optional status strip along a skinned window's bottom edge: items laid left to right, each
// with a text and an optional picture over a light gradient.
#include <optional>

#include "drawing/colour.h"
#include "drawing/graphics.h"
#include "drawing/image.h"
#include "drawing/linear_gradient_brush.h"
#include "drawing/painted_text.h"
#include "drawing/solid_brush.h"
#include "drawing/picture_cache.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

using drawing::argb_from_colorref;

namespace {

// The gradient colour of every item: it is drawn translucent, lightening whatever background lies
// under the strip.
constexpr COLORREF white = 0xFFFFFF;
constexpr int status_halo_factor = 4;
// Text is centred vertically as if it were 12 pixels tall, whatever the font size.
constexpr int status_text_height = 12;

// GetClientRect always gives a client rectangle whose left and top are 0, so its right and bottom
// are the width and height.
SIZE client_size(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// Items left to right from the strip's left edge; a width of -1 takes the rest of the strip.
void lay_out_items(WindowSkin& r, int margin, int client_width) {
    // item_rects is kept as long as items, so that paint_status_item can index both by the same
    // item number.
    r.status.item_rects.resize(r.status.items.size());
    int x = margin;
    for (size_t i = 0; i < r.status.items.size(); ++i) {
        // Example: margin 3, client width 400, widths 100 and -1: the first item lies at x 3, 100
        // wide; the second at x 103, 400 - 3 - 103 = 294 wide, ending at 397, the strip's right
        // edge.
        const int width = r.status.items[i].width == -1 ? client_width - margin - x : r.status.items[i].width;
        r.status.item_rects[i] = {x, r.status.rect.y, width, r.status.rect.height};
        x += width;
    }
}

}  // namespace

// The strip sits m pixels in from the left and right and m + 1 above the bottom; client 400 x 300
// with m 3 and height 20 gives {3, 276, 394, 20}. With no items, or an empty list, it holds one
// default item.
void SkinEngine::create_status_strip(WindowSkin& r, int height, const std::vector<StatusItem>& items, bool items_given) {
    const SIZE size = client_size(r.window);
    const int m = frame_margin_;
    r.status.height = height;
    r.status.rect = {m, size.cy - m - height - 1, size.cx - 2 * m, height};
    if (items_given && !items.empty()) {
        r.status.items = items;
    } else {
        r.status.items = {StatusItem{}};
    }
    lay_out_items(r, m, size.cx);
}

// A height of zero or less means the window has no strip. Only the strip's y and width follow a
// new size; its x and height stay.
void SkinEngine::layout_status_strip(WindowSkin& r) {
    if (r.status.height <= 0) return;
    const SIZE size = client_size(r.window);
    const int m = frame_margin_;
    r.status.rect.y = size.cy - r.status.height - m - 1;
    r.status.rect.width = size.cx - 2 * m;
    lay_out_items(r, m, size.cx);
}

// Items are numbered from 1; nothing is drawn without a back buffer or for a number out of range.
// With no surface, the item is drawn on the back buffer over its restored background, so the
// translucent layers do not pile up, and then shown; a caller passing a surface does both itself.
void SkinEngine::paint_status_item(WindowSkin& r, drawing::Graphics* surface, int item) {
    if (!r.frame.back_buffer || item < 1 || item > static_cast<int>(r.status.items.size())) return;
    const StatusItem& it = r.status.items[static_cast<size_t>(item - 1)];
    const IntRect& box = r.status.item_rects[static_cast<size_t>(item - 1)];
    const RECT area{box.x, box.y, box.x + box.width, box.y + box.height};
    std::optional<drawing::Graphics> own;
    if (!surface) {
        own.emplace(r.frame.back_buffer.dc());
        surface = &*own;
        restore_strip_area(r, area);
    }
    const auto x = static_cast<float>(box.x), y = static_cast<float>(box.y), w = static_cast<float>(box.width),
               h = static_cast<float>(box.height);
    // White at alpha 60 at the top fading to alpha 10 at the bottom.
    surface->fill_rectangle(drawing::LinearGradientBrush(gp::PointF(x, y), gp::PointF(x, y + h),
                                                         argb_from_colorref(white, 60), argb_from_colorref(white, 10)),
                            gp::RectF(x, y, w, h));
    // Inverted, the text takes the RGB complement of the theme colour with its top byte masked
    // off: theme 0x202020 gives 0xDFDFDF. The item's own colour counts only when not inverted, and
    // halo text uses neither.
    const COLORREF colour = r.status.invert_colour ? (~skin_state().theme.colour & 0xFFFFFF) : it.colour;
    const drawing::TextFont font{r.status.font_name, static_cast<float>(r.status.font_size)};
    gp::RectF text_box(x + 3, y + (h - status_text_height) / 2, w, h);
    if (!it.icon.empty()) {
        const drawing::CachedPicture icon = drawing::cached_picture(it.icon);
        const auto pw = static_cast<float>(icon->width()), ph = static_cast<float>(icon->height());
        surface->draw_image(icon, x + 2, y + (h - ph) / 2);
        // With an icon the text starts 3 pixels past the icon's width and is narrowed by the same
        // amount.
        text_box = gp::RectF(x + pw + 3, y + (h - status_text_height) / 2, w - pw - 3, h);
    }
    if (r.status.halo_text) {
        drawing::draw_halo_text(*surface, it.text, text_box, r.status.halo_text_colour, r.status.halo_colour,
                                status_halo_factor, font);
    } else {
        const drawing::Font face(it.text, font);
        surface->draw_string(it.text, face, text_box, drawing::StringFormat(),
                             drawing::SolidBrush(argb_from_colorref(colour)));
    }
    // The own surface is destroyed before the area is shown, so that its drawing has reached the
    // back buffer.
    if (own) {
        own.reset();
        r.show_back_buffer(area);
    }
}

// False for a window without a skin or an item number outside 1 to the item count. The icon and
// colour stay as they were unless given, and only this item is repainted, at once.
bool SkinEngine::set_status_item(HWND window, int item, std::string text, std::optional<std::vector<uint8_t>> icon,
                                 std::optional<COLORREF> colour) {
    WindowSkin* skin = find_window_skin(window);
    if (!skin) return false;
    WindowSkin& r = *skin;
    if (item < 1 || item > static_cast<int>(r.status.items.size())) return false;
    StatusItem& it = r.status.items[static_cast<size_t>(item - 1)];
    it.text = std::move(text);
    if (icon) it.icon = std::move(*icon);
    if (colour) it.colour = *colour;
    paint_status_item(r, nullptr, item);
    return true;
}

// An omitted invert_colour resets it to true, while every other omitted field keeps its value;
// halo_text changes only when invert_colour is given. Nothing is repainted here: the style shows
// at the next paint.
bool SkinEngine::set_status_style(HWND window, const StatusStyle& style) {
    WindowSkin* skin = find_window_skin(window);
    if (!skin) return false;
    WindowSkin& r = *skin;
    r.status.invert_colour = style.invert_colour.value_or(true);
    if (style.invert_colour) r.status.halo_text = style.halo_text.value_or(false);
    if (style.halo_text_colour) r.status.halo_text_colour = *style.halo_text_colour;
    if (style.halo_colour) r.status.halo_colour = *style.halo_colour;
    if (style.font_name) r.status.font_name = *style.font_name;
    if (style.font_size) r.status.font_size = *style.font_size;
    return true;
}
