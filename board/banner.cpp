#include "board/banner.h"

#include <algorithm>
#include <commctrl.h>

#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "drawing/graphics.h"
#include "drawing/skin_pictures.h"
#include "skin/window/background_snapshot.h"

int banner_state = 1;

namespace {

constexpr UINT_PTR frame_timer_id = 1;  // the box's own timer: the box is a window of its own
// The frame the window skin draws along the window's edge: the banner keeps off it.
constexpr int window_frame_width = 2;
// A frame without a delay of its own shows for this long, as browsers do.
constexpr UINT default_frame_delay_ms = 100;

constexpr int banner_resources[] = {IDR_BANNER_A, IDR_BANNER_B, IDR_BANNER_C, IDR_BANNER_D};

// The part of the box that lies inside its window and off the window's frame (the box is larger
// than the window's bottom part).
RECT visible_area(HWND box) {
    RECT box_rect, window_rect;
    GetWindowRect(box, &box_rect);
    GetClientRect(GetParent(box), &window_rect);
    MapWindowPoints(GetParent(box), HWND_DESKTOP, reinterpret_cast<POINT*>(&window_rect), 2);
    RECT inside = {window_rect.left + window_frame_width, window_rect.top, window_rect.right - window_frame_width,
                   window_rect.bottom - window_frame_width};
    RECT area;
    if (!IntersectRect(&area, &box_rect, &inside)) return {};
    OffsetRect(&area, -box_rect.left, -box_rect.top);
    return area;
}

// The picture whole and centred in `area`, scaled down (keeping its shape) only when it does not fit.
RECT fitted(int width, int height, const RECT& area) {
    int room_w = area.right - area.left, room_h = area.bottom - area.top;
    if (width <= 0 || height <= 0 || room_w <= 0 || room_h <= 0) return {};
    double scale = std::min({1.0, static_cast<double>(room_w) / width, static_cast<double>(room_h) / height});
    int w = std::max(1, static_cast<int>(width * scale)), h = std::max(1, static_cast<int>(height * scale));
    int x = area.left + (room_w - w) / 2, y = area.top + (room_h - h) / 2;
    return {x, y, x + w, y + h};
}

}  // namespace

Banner::~Banner() {
    if (box_ && IsWindow(box_)) KillTimer(box_, frame_timer_id);
    box_subclass_.reset();
    if (buffer_dc_ && old_bitmap_) SelectObject(buffer_dc_.get(), old_bitmap_);
    if (frame_dc_ && frame_old_bitmap_) SelectObject(frame_dc_.get(), frame_old_bitmap_);
}

void Banner::attach(HWND box) {
    box_ = box;
    area_ = visible_area(box);
    // The colour of the window's picture, so the space around a banner blends with the window.
    background_ = drawing::average_picture_colour(carried_file(IDR_BACKGROUND_JPEG)) & 0xFFFFFF;
    RECT box_rect;
    GetClientRect(box, &box_rect);
    WindowDc screen(box);
    buffer_dc_.reset(CreateCompatibleDC(screen.get()));
    buffer_.reset(CreateCompatibleBitmap(screen.get(), std::max(1L, box_rect.right), std::max(1L, box_rect.bottom)));
    old_bitmap_ = SelectObject(buffer_dc_.get(), buffer_.get());
    box_subclass_ = std::make_unique<Subclass>(box, *this);
    show(D);
}

void Banner::show(Picture picture) {
    picture_ = picture;
    show_picture(carried_file(banner_resources[picture]));
}

void Banner::show_picture(std::span<const uint8_t> bytes) {
    image_ = drawing::Image::from_bytes(bytes);
    delays_ = image_.frame_delays();
    frame_ = 0;
    picture_rect_ = fitted(image_.width(), image_.height(), area_);
    paint_surroundings();
    // A picture that must be shrunk is drawn at its size first, into a frame buffer of its own.
    bool scaled = picture_rect_.right - picture_rect_.left != image_.width();
    if (frame_dc_ && frame_old_bitmap_) SelectObject(frame_dc_.get(), frame_old_bitmap_);
    frame_dc_.reset();
    frame_bitmap_.reset();
    frame_old_bitmap_ = nullptr;
    if (scaled) {
        frame_dc_.reset(CreateCompatibleDC(buffer_dc_.get()));
        frame_bitmap_.reset(CreateCompatibleBitmap(buffer_dc_.get(), image_.width(), image_.height()));
        frame_old_bitmap_ = SelectObject(frame_dc_.get(), frame_bitmap_.get());
    }
    paint_frame();
    start_frame_timer();
}

void Banner::tick() {
    if (banner_state < 1 || banner_state > 4) return;
    show(static_cast<Picture>(banner_state - 1));
    banner_state = banner_state % 4 + 1;
}

void Banner::advance_frame() {
    unsigned count = image_.frame_count();
    if (count == 0) return;
    frame_ = (frame_ + 1) % count;
    paint_frame();
    start_frame_timer();
}

UINT Banner::frame_delay_ms() const {
    unsigned hundredths = frame_ < delays_.size() ? delays_[frame_] : 0;
    return hundredths ? hundredths * 10 : default_frame_delay_ms;
}

void Banner::start_frame_timer() {
    if (!box_) return;
    // A still picture has no next frame: the timer of the picture before it must not run on.
    if (image_.frame_count() > 1)
        SetTimer(box_, frame_timer_id, frame_delay_ms(), nullptr);
    else
        KillTimer(box_, frame_timer_id);
}

// The space around the picture, once per picture; frames then paint the picture alone. Under the
// window skin that is the skinned background behind the box (the window's frame and corners
// included), otherwise the picture's own average colour.
void Banner::paint_surroundings() {
    RECT box_rect;
    GetClientRect(box_, &box_rect);
    SnapshotScope skinned(box_, box_rect);
    surroundings_skinned_ = skinned.dc() != nullptr;
    if (surroundings_skinned_) {
        BitBlt(buffer_dc_.get(), 0, 0, box_rect.right, box_rect.bottom, skinned.dc(), 0, 0, SRCCOPY);
    } else {
        UniqueBrush background(CreateSolidBrush(background_));
        FillRect(buffer_dc_.get(), &box_rect, background.get());
    }
    InvalidateRect(box_, nullptr, FALSE);
}

// Paints the frame into the back buffer and lets the box show it: one BitBlt, no flicker.
void Banner::paint_frame() {
    if (!buffer_dc_) return;
    image_.select_frame(frame_);
    int width = picture_rect_.right - picture_rect_.left, height = picture_rect_.bottom - picture_rect_.top;
    if (!frame_dc_) {
        drawing::Graphics graphics(buffer_dc_.get());
        // Every frame covers the whole picture: copied, not blended.
        graphics.set_compositing_mode(gp::CompositingModeSourceCopy);
        graphics.draw_image(image_, static_cast<float>(picture_rect_.left), static_cast<float>(picture_rect_.top));
    } else {
        // GDI+ scaling of banner D took 15 ms a frame; the frame drawn at its size and shrunk by GDI
        // takes a fraction of that.
        {
            drawing::Graphics graphics(frame_dc_.get());
            graphics.set_compositing_mode(gp::CompositingModeSourceCopy);
            graphics.draw_image(image_, 0.0f, 0.0f);
        }
        SetStretchBltMode(buffer_dc_.get(), COLORONCOLOR);
        SetBrushOrgEx(buffer_dc_.get(), 0, 0, nullptr);
        StretchBlt(buffer_dc_.get(), picture_rect_.left, picture_rect_.top, width, height, frame_dc_.get(), 0, 0,
                   image_.width(), image_.height(), SRCCOPY);
    }
    InvalidateRect(box_, &picture_rect_, FALSE);
}

LRESULT Banner::handle_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Banner* banner = this;
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        // The skin renders its window after the banner first painted: its background is taken then.
        if (!banner->surroundings_skinned_) {
            banner->paint_surroundings();
            banner->paint_frame();
        }
        PaintScope paint(hwnd);
        const RECT& r = paint.dirty();
        BitBlt(paint.dc(), r.left, r.top, r.right - r.left, r.bottom - r.top, banner->buffer_dc_.get(), r.left, r.top,
               SRCCOPY);
        return 0;
    }
    case WM_TIMER:
        if (wparam == frame_timer_id) {
            banner->advance_frame();
            return 0;
        }
        break;
    case WM_NCDESTROY:
        KillTimer(hwnd, frame_timer_id);
        banner->box_ = nullptr;  // its subclass is already off the window
        break;
    default: break;
    }
    return Subclass::pass_on(hwnd, message, wparam, lparam);
}
