#pragma once
// The banner at the bottom of the main window: one of four animated pictures in the picture box
// 图片框2, changed every five seconds by the timer 时钟2, each playing its frames at their own delays.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/platform/gdi_owners.h"
#include "core/platform/subclass.h"
#include "drawing/image.h"

// The banner the next tick of 时钟2 shows: 1 to 4 for A to D. A value outside 1-4 leaves the banner
// as it is.
extern int banner_state;

class Banner final : public SubclassHandler {
public:
    enum Picture { A, B, C, D };

    Banner() = default;
    ~Banner();
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    // Takes over painting `box` (the picture box) and shows banner D, the box's design picture.
    void attach(HWND box);
    // Shows `picture` from its first frame.
    void show(Picture picture);
    // Shows any encoded picture, animated or still, from its first frame; picture() stays as it was.
    void show_picture(std::span<const uint8_t> bytes);
    // One tick of 时钟2: the picture that `banner_state` names, and the next state (A, B, C, D, A ...).
    void tick();
    // The next frame of the picture shown, as the animation timer does after each frame's delay.
    void advance_frame();

    // What is shown: which picture, which frame, the delay of that frame in milliseconds and where in
    // the box the picture stands (whole, centred, scaled down only when it does not fit).
    Picture picture() const { return picture_; }
    unsigned frame() const { return frame_; }
    UINT frame_delay_ms() const;
    RECT picture_rect() const { return picture_rect_; }
    // The painted box, as it reaches the screen.
    HDC back_buffer() const { return buffer_dc_.get(); }

    // What the box's subclass hands the banner.
    LRESULT handle_message(HWND box, UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void paint_frame();
    void paint_surroundings();
    void start_frame_timer();

    HWND box_ = nullptr;
    Picture picture_ = D;
    drawing::Image image_;  // the picture shown, decoded from its bytes; a frame is decoded when drawn
    std::vector<unsigned> delays_;
    unsigned frame_ = 0;
    RECT area_{};          // the part of the box that lies inside the window's frame
    RECT picture_rect_{};
    COLORREF background_ = 0;
    bool surroundings_skinned_ = false;
    UniqueMemoryDc buffer_dc_;
    UniqueBitmap buffer_;
    HGDIOBJ old_bitmap_ = nullptr;
    UniqueMemoryDc frame_dc_;  // a frame at its own size, for a picture that is shrunk
    UniqueBitmap frame_bitmap_;
    HGDIOBJ frame_old_bitmap_ = nullptr;
    std::unique_ptr<Subclass> box_subclass_;
};
