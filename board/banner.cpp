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
// How often a covered banner looks whether it can be seen again, and how long a banner seen is taken
// to be seen still.
constexpr UINT covered_look_ms = 500;
constexpr DWORD sight_look_ms = 250;
constexpr UINT first_show_ms = 1;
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

// Whether the windows above `window` hide all of `screen_rect`. Layered windows may be seen
// through and never count. (Under Wine a window's clip region leaves other top-level windows out.)
bool hidden_by_windows_above(HWND window, const RECT& screen_rect) {
    UniqueRegion rest(CreateRectRgnIndirect(&screen_rect));
    UniqueRegion cut(CreateRectRgn(0, 0, 0, 0));
    for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        const bool see_through = GetWindowLongW(above, GWL_EXSTYLE) & WS_EX_LAYERED;
        if (!IsWindowVisible(above) || IsIconic(above) || see_through) continue;
        RECT r;
        GetWindowRect(above, &r);
        if (GetWindowRgn(above, cut.get()) == ERROR)
            SetRectRgn(cut.get(), r.left, r.top, r.right, r.bottom);
        else
            OffsetRgn(cut.get(), r.left, r.top);
        if (CombineRgn(rest.get(), rest.get(), cut.get(), RGN_DIFF) == NULLREGION) return true;
    }
    return false;
}

}  // namespace

Banner::~Banner() {
    if (box_ && IsWindow(box_)) KillTimer(box_, frame_timer_id);
    box_subclass_.reset();
}

void Banner::attach(HWND box) {
    box_ = box;
    area_ = visible_area(box);
    RECT box_rect;
    GetClientRect(box, &box_rect);
    buffer_width_ = std::max(1L, box_rect.right);
    buffer_.create();
    buffer_.select(make_argb_bitmap(buffer_width_, std::max(1L, box_rect.bottom)));
    DIBSECTION section{};
    if (buffer_.bitmap() && GetObjectW(buffer_.bitmap(), sizeof section, &section) == sizeof section)
        buffer_bits_ = static_cast<uint32_t*>(section.dsBm.bmBits);
    for (int picture = A; picture <= D; ++picture)
        pictures_[static_cast<size_t>(picture)].source = carried_file(banner_resources[picture]);
    box_subclass_ = std::make_unique<Subclass>(box, *this);
    // Banner D, the box's design picture, is decoded after the window's first paint: the frame timer's
    // first tick comes once the messages before it are handled.
    picture_ = D;
    picture_pending_ = true;
    paused_ = true;
    set_frame_timer(first_show_ms);
}

void Banner::show(Picture picture) {
    picture_ = picture;
    picture_pending_ = false;
    show_frames(pictures_[static_cast<size_t>(picture)]);
}

void Banner::show_picture(std::span<const uint8_t> bytes) {
    if (shown_ == &given_) shown_ = nullptr;
    given_ = Frames{};
    given_.image = drawing::Image::from_bytes(bytes);  // the bytes may not outlive this call
    show_frames(given_);
}

void Banner::show_frames(Frames& frames) {
    // The picture left needs its decoded frames no more: what was drawn of it is kept.
    if (shown_ && shown_ != &frames && !shown_->source.empty()) shown_->image = drawing::Image();
    shown_ = &frames;
    if (!frames.loaded) {
        if (!frames.source.empty()) frames.image = drawing::Image::from_bytes(frames.source);
        frames.loaded = true;
        frames.count = frames.image.frame_count();
        frames.delays = frames.image.frame_delays();
        frames.width = frames.image.width();
        frames.height = frames.image.height();
        frames.rect = fitted(frames.width, frames.height, area_);
        frames.kept.assign(frames.count, {});
    }
    frame_dc_.reset();
    paused_ = false;
    frame_ = 0;
    picture_rect_ = frames.rect;
    paint_surroundings();
    paint_frame();
    start_frame_timer();
}

void Banner::tick() {
    if (banner_state < 1 || banner_state > 4) return;
    const auto next = static_cast<Picture>(banner_state - 1);
    banner_state = banner_state % 4 + 1;
    if (const Sight now = sight(); now == Sight::seen) {
        show(next);
    } else {
        picture_ = next;
        picture_pending_ = true;
        pause(now);
    }
}

void Banner::advance_frame() {
    if (!shown_ || shown_->count == 0) return;
    frame_ = (frame_ + 1) % shown_->count;
    paint_frame();
    start_frame_timer();
}

UINT Banner::frame_delay_ms() const {
    const unsigned hundredths = shown_ && frame_ < shown_->delays.size() ? shown_->delays[frame_] : 0;
    return hundredths ? hundredths * 10 : default_frame_delay_ms;
}

size_t Banner::kept_frame_bytes() const {
    size_t bytes = 0;
    for (const Frames* frames : {&pictures_[0], &pictures_[1], &pictures_[2], &pictures_[3], &given_})
        for (const IndexedPixels& pixels : frames->kept) bytes += pixels.bytes();
    return bytes;
}

void Banner::start_frame_timer() {
    if (!box_) return;
    // A still picture has no next frame: the timer of the picture before it must not run on.
    animating_ = shown_ && shown_->count > 1;
    set_frame_timer(animating_ ? frame_delay_ms() : 0);
}

// The timer repeats at its period by itself: it is set again only when a frame's delay differs, each
// setting being a round trip to Wine's server.
void Banner::set_frame_timer(UINT period_ms) {
    if (period_ms == timer_period_ms_) return;
    timer_period_ms_ = period_ms;
    if (period_ms)
        SetTimer(box_, frame_timer_id, period_ms, nullptr);
    else
        KillTimer(box_, frame_timer_id);
}

// Whether the picture can be seen, looked at anew at most every few frames: the look asks Wine's
// server about the windows above.
Banner::Sight Banner::recent_sight() {
    const DWORD now = GetTickCount();
    if (last_sight_ != Sight::seen || now - sight_looked_at_ >= sight_look_ms) {
        last_sight_ = sight();
        sight_looked_at_ = now;
    }
    return last_sight_;
}

// Whether the picture reaches the screen: not when its window is minimised or hidden, nor when
// other windows cover all of it.
Banner::Sight Banner::sight() const {
    if (!box_ || !IsWindowVisible(box_)) return Sight::hidden;
    HWND window = GetAncestor(box_, GA_ROOT);
    if (IsIconic(window)) return Sight::hidden;
    RECT picture = picture_rect_;
    MapWindowPoints(box_, HWND_DESKTOP, reinterpret_cast<POINT*>(&picture), 2);
    return hidden_by_windows_above(window, picture) ? Sight::covered : Sight::seen;
}

// Frames that nobody sees cost the processor and, under Wine, its server. A window shown again is
// painted, which lets them go on; one uncovered is not always (Wine keeps its pixels), so while the
// picture is covered a slow timer looks whether it can be seen again.
void Banner::pause(Sight why) {
    paused_ = true;
    animating_ = false;
    if (box_) set_frame_timer(why == Sight::covered ? covered_look_ms : 0);
}

void Banner::resume() {
    paused_ = false;
    if (picture_pending_) {
        show(picture_);
        return;
    }
    paint_frame();
    start_frame_timer();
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
        BitBlt(buffer_.dc(), 0, 0, box_rect.right, box_rect.bottom, skinned.dc(), 0, 0, SRCCOPY);
    } else {
        // The colour of the window's picture, so the space around a banner blends with the window.
        if (!background_) background_ = drawing::average_picture_colour(carried_file(IDR_BACKGROUND_JPEG)) & 0xFFFFFF;
        UniqueBrush background(CreateSolidBrush(*background_));
        FillRect(buffer_.dc(), &box_rect, background.get());
    }
    InvalidateRect(box_, nullptr, FALSE);
}

uint32_t* Banner::buffer_row(int y) const { return buffer_bits_ + static_cast<ptrdiff_t>(y) * buffer_width_; }

// Puts the frame into the back buffer and lets the box show it: one BitBlt, no flicker. A frame
// drawn before is copied from its kept pixels.
void Banner::paint_frame() {
    if (!buffer_bits_ || !shown_ || frame_ >= shown_->count) return;
    const IndexedPixels& pixels = shown_->kept[frame_];
    if (pixels.empty()) {
        draw_and_keep(*shown_);
    } else {
        GdiFlush();  // the buffer's pixels are written directly: GDI's pending drawing first
        pixels.restore(buffer_row(picture_rect_.top) + picture_rect_.left, buffer_width_);
    }
    InvalidateRect(box_, &picture_rect_, FALSE);
}

// Decodes the frame shown, draws it at its place in the back buffer and keeps its pixels.
void Banner::draw_and_keep(Frames& frames) {
    if (!frames.image) frames.image = drawing::Image::from_bytes(frames.source);
    frames.image.select_frame(frame_);
    const int width = picture_rect_.right - picture_rect_.left, height = picture_rect_.bottom - picture_rect_.top;
    if (width == frames.width) {
        drawing::Graphics graphics(buffer_.dc());
        // Every frame covers the whole picture: copied, not blended.
        graphics.set_compositing_mode(gp::CompositingModeSourceCopy);
        graphics.draw_image(frames.image, static_cast<float>(picture_rect_.left),
                            static_cast<float>(picture_rect_.top));
    } else {
        // GDI+ scaling of banner D took 15 ms a frame; the frame drawn at its size and shrunk by GDI
        // takes a fraction of that.
        if (!frame_dc_) {
            frame_dc_.create();
            frame_dc_.select(make_argb_bitmap(frames.width, frames.height));
        }
        {
            drawing::Graphics graphics(frame_dc_.dc());
            graphics.set_compositing_mode(gp::CompositingModeSourceCopy);
            graphics.draw_image(frames.image, 0.0f, 0.0f);
        }
        SetStretchBltMode(buffer_.dc(), COLORONCOLOR);
        SetBrushOrgEx(buffer_.dc(), 0, 0, nullptr);
        StretchBlt(buffer_.dc(), picture_rect_.left, picture_rect_.top, width, height, frame_dc_.dc(), 0, 0,
                   frames.width, frames.height, SRCCOPY);
    }
    GdiFlush();
    frames.kept[frame_].keep(buffer_row(picture_rect_.top) + picture_rect_.left, width, height, buffer_width_);
    // Every frame kept: the decoded picture and its drawing surface are needed no more.
    const bool all_kept = std::none_of(frames.kept.begin(), frames.kept.end(), [](const auto& p) { return p.empty(); });
    if (all_kept && !frames.source.empty()) {
        frames.image = drawing::Image();
        frame_dc_.reset();
    }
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
        // Shown again: the frames go on, from a picture noted meanwhile. (A covered picture and the
        // first one wait for their timer.)
        if (banner->paused_ && banner->timer_period_ms_ == 0) banner->resume();
        PaintScope paint(hwnd);
        const RECT& r = paint.dirty();
        BitBlt(paint.dc(), r.left, r.top, r.right - r.left, r.bottom - r.top, banner->buffer_.dc(), r.left, r.top,
               SRCCOPY);
        return 0;
    }
    case WM_TIMER:
        if (wparam == frame_timer_id) {
            if (const Sight now = banner->recent_sight(); now != Sight::seen)
                banner->pause(now);
            else if (banner->paused_)
                banner->resume();
            else
                banner->advance_frame();
            return 0;
        }
        break;
    case WM_NCDESTROY:
        KillTimer(hwnd, frame_timer_id);
        banner->timer_period_ms_ = 0;
        banner->box_ = nullptr;  // its subclass is already off the window
        break;
    default: break;
    }
    return Subclass::pass_on(hwnd, message, wparam, lparam);
}
