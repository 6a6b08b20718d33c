#pragma once
// A window form with named controls, their properties and their events: the small layer the
// program's windows are written against. Controls are created at their design places and sizes
// and found by name; events are routed to the handlers registered for a control's name.
#include <windows.h>

#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/platform/gdi_owners.h"

enum class ControlKind { button, label, transparent_label, combo_box, slider, progress_bar, tab_control, picture_box };

struct ControlSpec {
    std::string name;
    ControlKind kind;
    int x, y, width, height;
    std::string caption;       // UTF-8
    std::string parent;        // name of the tab control that holds it, or empty for the form
    int page = -1;             // the tab page it stands on, when it stands on a tab control
    DWORD ex_style = 0;        // extended window styles, added to the control's own
};

// What a caller iterating a form's controls sees of each.
struct ControlInfo {
    std::string_view name;
    ControlKind kind;
    HWND hwnd;  // null for a timer
};

// A name that no control of a form has is a programming error. Tests call this so that such a name
// fails the test at once; the program itself leaves the call without effect.
void report_unknown_control_names(void (*report)(std::string_view form_title, std::string_view name));

// The window class of every form: another process finds the program's windows by it.
inline constexpr wchar_t form_class_name[] = L"LanxiForm";

class Form {
public:
    using Handler = std::function<void()>;
    using PointHandler = std::function<void(POINT screen)>;
    // Files dropped onto a control (from Explorer or a file manager): their full paths, in order.
    using DropHandler = std::function<void(std::vector<std::wstring> paths)>;
    using FeedbackHandler = std::function<void(int)>;
    // A key pressed in the form: its virtual-key code and the modifiers held (Ctrl 1, Shift 2, Alt 4).
    using KeyHandler = std::function<void(int key_code, int modifiers)>;
    // Handles a window message; returns true when the message is dealt with (result in *result).
    using MessageHandler = std::function<bool(WPARAM, LPARAM, LRESULT* result)>;

    Form();
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Timers of a form use identifiers from this one up; code that subclasses a form's window sets
    // its own timers below it.
    static constexpr UINT_PTR first_timer_id = 0x4000;

    // Creates the form window, borderless, at its design place and size (client area = window).
    bool create(std::string_view title, int x, int y, int width, int height, DWORD style, HWND owner,
                DWORD ex_style = 0);
    void destroy();
    HWND hwnd() const { return hwnd_; }

    // A control made later (Making::later) has its name, handlers and caption at once and its window
    // only at make_later_controls: control() gives no window for it until then. For the controls of
    // pages not shown, which the first paint does not need.
    enum class Making { now, later };
    HWND add_control(const ControlSpec& spec, Making making = Making::now);
    void make_later_controls();
    void add_timer(const std::string& name);
    HWND control(std::string_view name) const;
    // Calls `visit` for every control and timer, in the order they were added.
    void for_each_control(const std::function<void(const ControlInfo&)>& visit) const;

    // The brush the form paints its background with and gives its transparent labels; the system's
    // button face until replaced. The form does not own it.
    void set_background_brush(HBRUSH brush);
    HBRUSH background_brush() const { return background_brush_; }

    // Properties.
    void set_caption(std::string_view name, std::string_view text);
    std::string caption(std::string_view name) const;
    // The value of a control: slider and progress position, selected item of a combo box (-1: none),
    // selected page of a tab control.
    int value(std::string_view name) const;
    void set_value(std::string_view name, int value);
    void set_range(std::string_view name, int minimum, int maximum);
    int maximum(std::string_view name) const;
    void add_item(std::string_view name, std::string_view text, LPARAM item_value);
    int item_count(std::string_view name) const;
    LPARAM item_value(std::string_view name, int index) const;
    void set_timer_period(std::string_view name, UINT milliseconds);  // 0 stops the timer
    UINT timer_period(std::string_view name) const;

    // Events.
    void on_click(std::string_view name, Handler handler);
    void on_right_click(std::string_view name, PointHandler handler);
    // The left mouse button going down on the control and coming up again (wherever the pointer is
    // then, or when the control loses the mouse): for what sounds while it is held. The click
    // follows as always.
    void on_press(std::string_view name, Handler down, Handler up);
    // The control accepts dropped files from then on, a control made later from its making.
    void on_files_dropped(std::string_view name, DropHandler handler);
    void on_change(std::string_view name, Handler handler);  // slider moved, page switched
    void on_timer(std::string_view name, Handler handler);
    void on_feedback(std::string_view name, FeedbackHandler handler);
    void raise_feedback(std::string_view name, int argument);
    // Several handlers may watch one message: the newest runs first, and the first that deals with
    // the message ends the chain.
    void on_message(UINT message, MessageHandler handler);
    // Every key pressed while the form or one of its buttons has the focus, Alt combinations and F10
    // included; the keys then do nothing else (no button is pushed, no system menu opens).
    void on_key_press(KeyHandler handler);
    // Every key pressed while the form or one of its controls has the focus is shown to `handler`
    // first; the keys then do what they always do (a tab strip's arrows switch its pages).
    void watch_keys(KeyHandler handler);

    // Adds a page to a tab control; controls placed on it with ControlSpec::page show with it.
    void add_page(std::string_view tab_name, std::string_view caption);

private:
    struct Control;
    static LRESULT CALLBACK window_proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_control(Control& control, UINT message, WPARAM wparam, LPARAM lparam);
    Control* find(std::string_view name) const;
    bool make(Control& control, const ControlSpec& spec);
    Control* find(HWND hwnd) const;
    void show_page(Control& tab, int page);
    // The controls draw their texts themselves in the form's font: it moves to a family that has
    // glyphs for each new text when its own lacks them.
    void fit_font_to(std::string_view text);

    HWND hwnd_ = nullptr;
    UniqueFont font_;  // the form's own copy, released with the form
    std::vector<std::unique_ptr<Control>> controls_;
    // The first control of each name: a click's handler looks several up, which a walk through the
    // form's controls makes cost tens of microseconds once the caches have gone cold.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, Control*, NameHash, std::equal_to<>> by_name_;
    void keep(std::unique_ptr<Control> control);
    bool handle_key(UINT message, WPARAM wparam);
    KeyHandler key_watch_;

    // A deque: a handler may add handlers while it runs without moving the one running.
    std::map<UINT, std::deque<MessageHandler>> message_handlers_;
    KeyHandler key_press_;
    UINT_PTR next_timer_id_ = first_timer_id;
    HBRUSH background_brush_ = GetSysColorBrush(COLOR_BTNFACE);
};
