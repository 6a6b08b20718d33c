#pragma once
// The banner at the bottom of the main window: one of four animated pictures in the picture box
// 图片框2, changed every five seconds by the timer 时钟2, each playing its frames at their own delays.
#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/platform/subclass.h"
#include "drawing/buffer_dc.h"
#include "drawing/image.h"
#include "drawing/indexed_pixels.h"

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

    // Takes over painting `box` (the picture box) and shows banner D, the box's design picture, once
    // the window has had its first paint.
    void attach(HWND box);
    // Shows `picture` from its first frame.
    void show(Picture picture);
    // Shows any encoded picture, animated or still, from its first frame; picture() stays as it was.
    void show_picture(std::span<const uint8_t> bytes);
    // One tick of 时钟2: the picture that `banner_state` names, and the next state (A, B, C, D, A ...).
    // While the box is not on screen the picture is only noted; it is drawn when the box is painted.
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
    HDC back_buffer() const { return buffer_.dc(); }
    // Whether the frames run: they stop while the box cannot be seen (its window minimised, hidden or
    // covered) and go on when it is painted again.
    bool animating() const { return animating_; }
    // The bytes of frame pixels kept, so that each frame is decoded and scaled once.
    size_t kept_frame_bytes() const;

    // What the box's subclass hands the banner.
    LRESULT handle_message(HWND box, UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // One picture as the box shows it. Each frame is drawn (and shrunk) once and its pixels kept:
    // later rounds copy them instead of decoding the picture again. The decoded picture lives only
    // while the picture is shown and has frames not kept yet.
    struct Frames {
        std::span<const uint8_t> source;  // the encoded picture, valid for the whole run
        drawing::Image image;
        bool loaded = false;
        unsigned count = 0;
        std::vector<unsigned> delays;  // hundredths of a second
        int width = 0, height = 0;     // the picture's own size
        RECT rect{};                   // where it stands in the box
        std::vector<IndexedPixels> kept;  // a frame's pixels at the shown size; empty until drawn
    };

    void show_frames(Frames& frames);
    void paint_frame();
    void draw_and_keep(Frames& frames);
    void paint_surroundings();
    void start_frame_timer();
    enum class Sight { seen, hidden, covered };
    Sight sight() const;
    Sight recent_sight();
    void set_frame_timer(UINT period_ms);
    void pause(Sight why);
    void resume();
    uint32_t* buffer_row(int y) const;

    HWND box_ = nullptr;
    Picture picture_ = D;
    std::array<Frames, 4> pictures_;  // A to D
    Frames given_;                    // a picture handed to show_picture, kept while it is shown
    Frames* shown_ = nullptr;
    bool picture_pending_ = false;  // picture_ changed while the box was not on screen
    bool animating_ = false;  // the frame timer runs
    bool paused_ = false;     // stopped because the box could not be seen
    UINT timer_period_ms_ = 0;  // the frame timer's period; 0 when it does not run
    Sight last_sight_ = Sight::seen;
    DWORD sight_looked_at_ = 0;
    unsigned frame_ = 0;
    RECT area_{};  // the part of the box that lies inside the window's frame
    RECT picture_rect_{};
    std::optional<COLORREF> background_;
    bool surroundings_skinned_ = false;
    BufferDc buffer_;     // the box's back buffer, whose pixels frames are copied into and out of
    uint32_t* buffer_bits_ = nullptr;
    int buffer_width_ = 0;
    BufferDc frame_dc_;  // a frame at its own size, for a picture that is shrunk
    std::unique_ptr<Subclass> box_subclass_;
};
