// The navigation bar's items, layout, selection, mouse handling and the highlight's fade.
#include "navbar/nav_bar.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "drawing/picture_cache.h"
#include "skin/window/window_skin.h"

namespace {

// The caption font attach_host sets; set_caption_effect replaces it.
constexpr char default_font_name[] = "宋体";
constexpr int default_font_size = 12;
// What set_caption_effect uses when the effect leaves the font or the second colour out.
constexpr char default_effect_font_name[] = "宋体";
constexpr int default_effect_font_size = 13;
constexpr COLORREF default_effect_second_colour = 0xFFFFFF;
// With a 1 ms hover time, WM_MOUSEHOVER arrives almost as soon as the pointer enters. That sets
// mouse_inside_ and starts the fade timer.
constexpr DWORD hover_time_ms = 1;
constexpr int page_window_margin = 2;  // a page window keeps this far from the parent's sides and bottom

// The float edges are truncated to LONG; right and bottom are x + width and y + height.
RECT rect_of(const NavRect& r) {
    return {static_cast<LONG>(r.x), static_cast<LONG>(r.y), static_cast<LONG>(r.x + r.width),
            static_cast<LONG>(r.y + r.height)};
}

}  // namespace

// Kills the fade timer and removes the subclass before the bar's state goes.
NavBar::~NavBar() { detach(); }

// Copies the configuration, items and layout only. The host, host offsets, subclass, tooltip, back
// buffer and hover and fade state are not copied, so the copy is attached to no window.
NavBar::NavBar(const NavBar& other)
    : SubclassHandler(),
      default_item_width_(other.default_item_width_),
      default_item_height_(other.default_item_height_),
      host_width_(other.host_width_),
      host_height_(other.host_height_),
      caption_colour_(other.caption_colour_),
      caption_colour_mode_(other.caption_colour_mode_),
      background_colour_(other.background_colour_),
      items_(other.items_),
      separators_(other.separators_),
      rects_(other.rects_),
      click_routine_(other.click_routine_),
      dropdown_routine_(other.dropdown_routine_),
      dropdown_width_(other.dropdown_width_),
      selection_mode_(other.selection_mode_),
      last_clicked_item_(other.last_clicked_item_),
      selected_item_(other.selected_item_),
      caption_effect_kind_(other.caption_effect_kind_),
      caption_effect_on_(other.caption_effect_on_),
      caption_effect_colours_{other.caption_effect_colours_[0], other.caption_effect_colours_[1]},
      font_name_(other.font_name_),
      font_size_(other.font_size_),
      orientation_(other.orientation_) {}

void NavBar::detach() {
    // The timer is killed only while the subclass is still on a window, since its window handle
    // comes from there.
    if (host_subclass_ && host_subclass_->installed()) KillTimer(host_subclass_->window(), nav_fade_timer_id);
    host_subclass_.reset();
}

void NavBar::request_redraw() {
    if (!host_) return;
    // With no host nothing is marked; otherwise the next WM_PAINT renders the whole bar again
    // instead of presenting the back buffer.
    needs_full_render_ = true;
    InvalidateRect(host_, nullptr, FALSE);
}

// Leaves selection_mode_, the drop-down routine and width, the tooltip and the subclass alone;
// attach_host sets or replaces those itself.
void NavBar::reset_bar() {
    needs_full_render_ = true;
    host_ = nullptr;
    default_item_width_ = default_item_height_ = 0;
    host_width_ = host_height_ = 0;
    host_left_ = host_top_ = 0;
    caption_colour_ = 0;
    background_colour_ = 0;
    hovered_item_ = highlighted_item_ = last_clicked_item_ = selected_item_ = 0;
    click_routine_ = nullptr;
    caption_effect_kind_ = 0;
    caption_effect_on_ = false;
    caption_effect_colours_[0] = caption_effect_colours_[1] = 0;
    font_size_ = 0;
    orientation_ = NavOrientation::horizontal;
    mouse_inside_ = false;
    items_.clear();
    rects_.clear();
    separators_.clear();
    font_name_.clear();
    fade_in_ = fade_out_ = NavFade{};
}

void NavBar::attach_host(HWND host, int default_item_width, int default_item_height, const NavHostOptions& options) {
    // The old host's timer and subclass go first, so no message from it reaches a bar being reset.
    detach();
    reset_bar();
    host_ = host;
    tooltip_ = drawing::ToolTipWindow(host, false);
    font_name_ = default_font_name;
    font_size_ = default_font_size;
    RECT client{};
    GetClientRect(host, &client);
    host_left_ = client.left;
    host_top_ = client.top;
    default_item_width_ = default_item_width;
    default_item_height_ = default_item_height;
    host_width_ = client.right - client.left;
    host_height_ = client.bottom - client.top;
    orientation_ = options.orientation.value_or(NavOrientation::horizontal);
    caption_colour_ = options.caption_colour.value_or(0);
    background_colour_ = options.background_colour.value_or(0);
    selection_mode_ = options.selection_mode.value_or(0);
    dropdown_width_ = nav_dropdown_width;
    // The subclass is installed last, after every field is set, so the host's first message finds
    // the bar ready.
    host_subclass_ = std::make_unique<Subclass>(host, *this);
}

// Items sit in a row or column, each nav_item_gap past the previous one. Rects must therefore be
// placed in order: horizontally, after an item at x 0 with width 60, the next starts at 60 +
// nav_item_gap.
NavRect NavBar::placed_rect(size_t index, float width, float height) const {
    if (index == 0) return {0, 0, width, height};
    const NavRect& previous = rects_[index - 1];
    if (orientation_ == NavOrientation::vertical) return {0, previous.y + previous.height + nav_item_gap, width, height};
    return {previous.x + previous.width + nav_item_gap, 0, width, height};
}

void NavBar::add_item(std::vector<uint8_t> picture, const NavItemOptions& options) {
    NavItem item;
    item.picture = std::move(picture);
    item.caption = options.caption;
    item.layout = options.layout.value_or(NavLayout::picture_above);
    item.tip = options.tip;
    item.has_dropdown = options.has_dropdown.value_or(false);
    // Toggles exist only in selection mode 0, and a selected flag is kept only in mode 1 or for a
    // toggle.
    if (selection_mode_ == 0) item.toggle = options.toggle.value_or(false);
    if (selection_mode_ == 1 || item.toggle) item.selected = options.selected.value_or(false);
    const auto width = static_cast<float>(options.width.value_or(default_item_width_));
    const auto height = static_cast<float>(options.height.value_or(default_item_height_));
    if (item.has_dropdown) {
        // The drop-down part sits at the item's right edge. For an item 80 wide with a drop-down
        // width of 20, it starts at offset 58.
        item.dropdown_offset = static_cast<int>(width) - dropdown_width_ - 2;
        item.dropdown_width = dropdown_width_;
    }
    const NavRect rect = placed_rect(rects_.size(), width, height);
    // Items are numbered from 1, and that number is also the item's tooltip id.
    const int number = static_cast<int>(items_.size()) + 1;
    // Shrunk on a thread of its own while the start goes on: the first paint finds it ready.
    const int side = static_cast<int>(std::lround(picture_side(item, rect)));
    drawing::prepare_picture(item.picture, side, side);

    // Page windows belong only to a horizontal bar in selection mode 1 that has a host. The window
    // becomes a child of the host's parent.
    if (options.page_window && selection_mode_ == 1 && orientation_ == NavOrientation::horizontal && host_) {
        item.page_window = options.page_window;
        HWND parent = GetParent(host_);
        LONG_PTR style = GetWindowLongPtrW(item.page_window, GWL_STYLE);
        SetWindowLongPtrW(item.page_window, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
        SetParent(item.page_window, parent);
        // The parent's skin keeps it stretched below the bar and paints behind it.
        RECT host_rect;
        GetWindowRect(host_, &host_rect);
        // The host's screen rect is mapped into the parent's client coordinates, and its bottom
        // becomes the page window's top.
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&host_rect), 2);
        dock_child_window(parent, item.page_window, host_rect.bottom);
    }
    // A new item added as selected takes the selection from every earlier item.
    if (selection_mode_ == 1 && item.selected) {
        for (NavItem& other : items_) other.selected = false;
        selected_item_ = number;
    }
    items_.push_back(std::move(item));
    rects_.push_back(rect);
    // items_.back() is used because item has been moved into the vector.
    if (items_.back().page_window) {
        place_item_windows();
        show_page_window(number, items_.back().selected);
    }
    if (!items_.back().tip.empty()) tooltip_.add_tool(rect_of(rect), items_.back().tip, static_cast<UINT_PTR>(number));
}

bool NavBar::remove_item(int n) {
    if (n < 1 || n > item_count()) return false;
    // Every number that names an item keeps naming it; one naming the removed item names none.
    const auto renumber = [n](int& item) { item = item == n ? 0 : item > n ? item - 1 : item; };
    for (int* item : {&hovered_item_, &highlighted_item_, &last_clicked_item_, &selected_item_}) renumber(*item);
    for (NavFade* fade : {&fade_in_, &fade_out_}) {
        renumber(fade->item);
        // A fade on the removed item is dropped altogether.
        if (fade->item == 0) *fade = NavFade{};
    }
    // The numbers shift down, so the last number's tool goes. With items 1 to 4 and item 2
    // removed, tool 4 goes, and layout_items re-adds tools 1 to 3 at their new rects.
    tooltip_.delete_tool(static_cast<UINT_PTR>(item_count()));
    items_.erase(items_.begin() + (n - 1));
    rects_.erase(rects_.begin() + (n - 1));
    const int count = item_count();
    // Separator values that are not below the new item count are dropped.
    std::erase_if(separators_, [count](int s) { return s >= count; });
    layout_items();
    request_redraw();
    return true;
}

// Sizes are kept while positions are recomputed from the first item on, and each tooltip is
// removed and added again at its item's new rect.
void NavBar::layout_items() {
    for (size_t i = 0; i < rects_.size(); ++i) {
        rects_[i] = placed_rect(i, rects_[i].width, rects_[i].height);
        const auto id = static_cast<UINT_PTR>(i + 1);
        tooltip_.delete_tool(id);
        if (!items_[i].tip.empty()) tooltip_.add_tool(rect_of(rects_[i]), items_[i].tip, id);
    }
}

// Sets the caption font as well as the colours, and asks for no redraw.
void NavBar::set_caption_effect(int kind, const NavCaptionEffect& effect) {
    font_name_ = effect.font_name.value_or(default_effect_font_name);
    font_size_ = effect.font_size.value_or(default_effect_font_size);
    caption_effect_colours_[0] = effect.first_colour.value_or(0);
    caption_effect_colours_[1] = effect.second_colour.value_or(default_effect_second_colour);
    caption_effect_kind_ = kind;
    caption_effect_on_ = true;
}

int NavBar::hit_test_item(POINT p) const {
    const auto px = static_cast<float>(p.x), py = static_cast<float>(p.y);
    for (size_t i = 0; i < rects_.size(); ++i) {
        const NavRect& r = rects_[i];
        // The left and right edges are excluded and the top and bottom included. With a gap of 0,
        // a point on a shared vertical edge hits neither item.
        if (r.x < px && px < r.x + r.width && r.y <= py && py <= r.y + r.height) return static_cast<int>(i) + 1;
    }
    return 0;
}

RECT NavBar::get_item_rect(int n) const {
    // A number out of range gives an empty RECT.
    if (n < 1 || n > item_count()) return RECT{};
    return rect_of(rects_[static_cast<size_t>(n - 1)]);
}

void NavBar::finish_fade_out() {
    // A fade-out still running is ended at once by repainting its item, so no item is left half
    // faded when a new fade takes its place.
    if (fade_out_.item && fade_out_.step < nav_fade_steps) repaint_item(fade_out_.item, false);
}

void NavBar::start_fade_out(int item) {
    // A running fade-in is dropped, since the caller changes the highlighted item next.
    fade_in_ = NavFade{};
    finish_fade_out();
    fade_out_ = {item, 0};
}

void NavBar::track_hover(POINT point) {
    hovered_item_ = hit_test_item(point);
    if (hovered_item_ == 0) {
        if (highlighted_item_) {
            start_fade_out(highlighted_item_);
            highlighted_item_ = 0;
            // The timer is started only once mouse_inside_ is set; until then the WM_MOUSEHOVER
            // handler starts it.
            if (mouse_inside_) run_fade_timer();
        }
    } else if (hovered_item_ != highlighted_item_) {
        if (highlighted_item_) start_fade_out(highlighted_item_);
        highlighted_item_ = hovered_item_;
        fade_in_ = {hovered_item_, 0};
        if (mouse_inside_) run_fade_timer();
    }
}

// The fade timer runs only while something fades; before the first hover it waits for the hover.
void NavBar::run_fade_timer() {
    // SetTimer with the same id replaces a running timer, so repeated calls keep a single timer.
    if (host_) SetTimer(host_, nav_fade_timer_id, nav_fade_period_ms, nullptr);
}

void NavBar::show_page_window(int n, bool show) {
    if (n < 1 || n > item_count()) return;
    if (HWND page = items_[static_cast<size_t>(n - 1)].page_window)
        ShowWindow(page, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void NavBar::handle_click(POINT p) {
    const int b = hit_test_item(p);
    if (b == 0) return;
    NavItem& item = items_[static_cast<size_t>(b - 1)];
    const NavRect& r = rects_[static_cast<size_t>(b - 1)];
    const auto px = static_cast<float>(p.x), py = static_cast<float>(p.y);
    // The drop-down part runs from the offset to the right edge. For x 100, width 80 and offset
    // 58, that is x from 158 to 180.
    const bool on_dropdown = item.has_dropdown && r.x + static_cast<float>(item.dropdown_offset) < px &&
                             px < r.x + r.width && r.y < py && py <= r.y + r.height;
    const int d = on_dropdown ? b : 0;
    const int previous = selected_item_;
    // The state before the click; in mode 1 it decides whether the click is reported.
    bool was_selected = item.selected;
    if (selection_mode_ == 1) {
        last_clicked_item_ = b;
        if (!d) {
            for (NavItem& other : items_) other.selected = false;
            item.selected = true;
            // The previously selected item loses its look and its page window.
            if (previous != b && previous >= 1 && previous <= item_count()) {
                repaint_item(previous, false);
                show_page_window(previous, false);
            }
        }
    } else if (!d && item.toggle) {
        item.selected = !item.selected;
    }
    if (!d) {
        highlighted_item_ = b;
        // A selected item is painted highlighted at once; otherwise the highlight fades in.
        if (selection_mode_ == 1 || item.selected)
            repaint_item(b, true);
        else {
            fade_in_ = {b, 0};
            if (mouse_inside_) run_fade_timer();
        }
        if (selection_mode_ == 1 && b != previous) show_page_window(b, true);
    }
    // In mode 1, a click is reported only when it moves the selection to an item that was not
    // selected; in mode 0, every click is reported.
    const bool report = selection_mode_ == 1 ? b != previous && !was_selected : true;
    // A drop-down part reports on its own and selects nothing.
    if (!d) selected_item_ = b;
    if (click_routine_ && !d && report) click_routine_(b);
    if (dropdown_routine_ && d) dropdown_routine_(d);
}

bool NavBar::set_item_selected(int n, bool value) {
    if (n < 1 || n > item_count()) return false;
    // Clearing any item sets last_clicked_item_ to 0, whichever item was last clicked.
    last_clicked_item_ = value ? n : 0;
    NavItem& item = items_[static_cast<size_t>(n - 1)];
    if (selection_mode_ == 1 && !value) {
        // Only this item leaves the selection, shown as such; the bar then has none selected.
        item.selected = false;
        if (selected_item_ == n) {
            selected_item_ = 0;
            show_page_window(n, false);
        }
        repaint_item(n, false);
        return true;
    }
    if (selection_mode_ == 1) {
        for (NavItem& other : items_) other.selected = false;
        item.selected = value;
        if (n != selected_item_ && value) {
            const int old = selected_item_;
            selected_item_ = n;
            if (old >= 1 && old <= item_count()) {
                repaint_item(old, false);
                show_page_window(old, false);
            }
            show_page_window(n, true);
        }
        repaint_item(n, false);
        // The click routine runs whenever an item is selected this way, even one that was already
        // selected.
        if (value && click_routine_) click_routine_(n);
        return true;
    }
    // In mode 0, only a toggle can change, so any other item gives false.
    if (!item.toggle) return false;
    item.selected = value;
    repaint_item(n, false);
    return true;
}

bool NavBar::is_item_selected(int n) const {
    return n >= 1 && n <= item_count() && items_[static_cast<size_t>(n - 1)].selected;
}

// Page windows fill the parent below the bar, with a margin on the left, right and bottom. For a
// parent client of 800 by 600 and a host bottom of 40: x 2, y 40, width 796, height 558.
void NavBar::place_item_windows() {
    if (!host_) return;
    HWND parent = GetParent(host_);
    RECT host_rect, parent_client;
    GetWindowRect(host_, &host_rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&host_rect), 2);
    GetClientRect(parent, &parent_client);
    for (const NavItem& item : items_) {
        if (!item.page_window) continue;
        SetWindowPos(item.page_window, nullptr, page_window_margin, host_rect.bottom,
                     parent_client.right - 2 * page_window_margin,
                     parent_client.bottom - page_window_margin - host_rect.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void NavBar::animation_step() {
    if (fade_in_.item && fade_in_.step < nav_fade_steps) {
        ++fade_in_.step;
        // The fade-in's alpha rises by nav_fade_alpha_step with each step.
        paint_item(fade_in_.item, nullptr, false, true, false, fade_in_.step * nav_fade_alpha_step);
    }
    if (fade_out_.item && fade_out_.step < nav_fade_steps) {
        ++fade_out_.step;
        // The fade-out's alpha falls from nav_fade_peak_alpha by the same step.
        paint_item(fade_out_.item, nullptr, false, false, false,
                   nav_fade_peak_alpha - fade_out_.step * nav_fade_alpha_step);
    }
    // Also when the mouse came and went through a gap and nothing faded at all.
    const auto done = [](const NavFade& f) { return f.item == 0 || f.step >= nav_fade_steps; };
    if (done(fade_out_) && done(fade_in_)) {
        // Nothing fades while the pointer rests: the timer stops until it moves to another item.
        KillTimer(host_, nav_fade_timer_id);
        // Once the pointer has left, finished fades are cleared, so the next entry starts with no
        // fade state.
        if (!mouse_inside_) fade_in_ = fade_out_ = NavFade{};
    }
}

LRESULT NavBar::nav_window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (hwnd != host_) {
        // A host left by reset_bar: the bar no longer draws on it or answers its mouse.
        if (message == WM_NCDESTROY) detach();
        return Subclass::pass_on(hwnd, message, wparam, lparam);
    }
    const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    switch (message) {
    // A move re-renders the bar without a paint DC.
    case WM_MOVE: render_bar(); break;
    case WM_SIZE:
        // The back buffer is made at the host's size: the next full render makes it at the new one.
        host_width_ = LOWORD(lparam);
        host_height_ = HIWORD(lparam);
        needs_full_render_ = true;
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // Renders everything when asked to; otherwise the back buffer is copied to the window
        // unchanged.
        if (needs_full_render_)
            render_bar(dc);
        else
            present_back_buffer();
        EndPaint(hwnd, &ps);
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    // Returning 1 reports the background as erased, so the bar draws it itself.
    case WM_ERASEBKGND: SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT); return 1;
    case WM_NCDESTROY: {
        // The last message the host gets: the timer, back buffer, tooltip and state go, so the bar
        // keeps nothing of the destroyed window.
        KillTimer(hwnd, nav_fade_timer_id);
        back_buffer_.reset();
        host_subclass_.reset();  // already off the window
        tooltip_ = drawing::ToolTipWindow();
        reset_bar();
        return Subclass::pass_on(hwnd, message, wparam, lparam);
    }
    case WM_MOUSEMOVE:
        track_hover(point);
        // Tracking is requested on each move until the hover arrives and sets mouse_inside_; after
        // a leave, it is requested again.
        if (!mouse_inside_) {
            TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, hwnd, hover_time_ms};
            TrackMouseEvent(&track);
        }
        break;
    case WM_MOUSEHOVER:
        mouse_inside_ = true;
        SetTimer(hwnd, nav_fade_timer_id, nav_fade_period_ms, nullptr);
        break;
    case WM_MOUSELEAVE:
        mouse_inside_ = false;
        // A fade-in stops where it is, and the highlighted item fades out with the timer running.
        fade_in_ = NavFade{};
        hovered_item_ = 0;
        if (highlighted_item_) {
            start_fade_out(highlighted_item_);
            highlighted_item_ = 0;
            run_fade_timer();
        }
        break;
    case WM_LBUTTONDOWN:
        fade_in_ = NavFade{};
        // The hovered item is painted pressed, with its fade-in cancelled.
        if (hovered_item_ > 0) paint_item(hovered_item_, nullptr, false, false, true, 0);
        button_down_ = true;
        break;
    case WM_LBUTTONUP:
        // A click counts only when the button went down on the host; a release dragged in from
        // elsewhere is ignored.
        if (button_down_) {
            button_down_ = false;
            handle_click(point);
        }
        break;
    case WM_TIMER:
        if (wparam == nav_fade_timer_id) {
            animation_step();
            // Only the fade timer is consumed here; any other timer is passed on.
            return 0;
        }
        break;
    default: break;
    }
    return Subclass::pass_on(hwnd, message, wparam, lparam);
}
