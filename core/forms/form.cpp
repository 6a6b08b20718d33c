/*
 * Implements Form, a top-level window made of named controls. add_control creates each child, at
 * once or later through make_later_controls. keep records the child in controls_ and by_name_,
 * where the setters, getters and on_* registrations then look it up by name. Every window message
 * reaches handle through the static window_proc, which finds the Form in the window's user data.
 * Buttons and tab controls are subclassed so that their own messages go to handle_control first.
 * WM_NCDESTROY discards all controls, so that the same Form can be created again. One font, font_,
 * is shared by all controls and replaced whenever readable_font offers one for a new text.
 */
#include "core/forms/form.h"

#include <optional>
#include <utility>

#include <commctrl.h>
#include <shellapi.h>

#include "core/platform/installed_fonts.h"
#include "core/platform/subclass.h"
#include "core/text/utf16.h"

// A control of the form; the ones the form subclasses hand it their messages directly.
struct Form::Control final : SubclassHandler {
    std::string name;
    ControlKind kind{};
    HWND hwnd = nullptr;
    // Resolved from the spec's parent name when the control is added, so the tab control must have
    // been added first; the control's window then becomes a child of the tab.
    Control* tab = nullptr;  // the tab control it stands on
    // The tab page on which this control shows; make and show_page compare it with the tab's
    // selected index.
    int page = -1;
    bool is_timer = false;
    // A timer is a windowless Control; its id comes from next_timer_id_ and is matched against
    // WM_TIMER's wparam.
    UINT_PTR timer_id = 0;
    // Kept so that timer_period can report it; 0 means stopped.
    UINT timer_period = 0;
    Handler click, change, tick;
    PointHandler right_click;
    DropHandler dropped;
    Handler press_down, press_up;
    bool pressed = false;  // down reported, up not yet
    FeedbackHandler feedback;
    std::optional<ControlSpec> unmade;  // added to be made later: its design, caption as set since
    // Set only for subclassed controls, the only ones whose handle_message runs.
    Form* form = nullptr;
    std::unique_ptr<Subclass> subclass;  // buttons and tab controls

    // WM_NCDESTROY goes straight to the original procedure; every other message goes to
    // handle_control, which ends in pass_on unless it handles the message itself.
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_NCDESTROY) return Subclass::pass_on(window, message, wparam, lparam);
        return form->handle_control(*this, message, wparam, lparam);
    }
};

namespace {

// Set by report_unknown_control_names; when set, each failed lookup by name reports the form's
// title and that name.
void (*unknown_control_report)(std::string_view, std::string_view) = nullptr;

// The paths an HDROP carries, in the order they were dragged.
std::vector<std::wstring> dropped_paths(HDROP drop) {
    std::vector<std::wstring> paths;
    // The index 0xFFFFFFFF asks DragQueryFileW for the number of files.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // A call without a buffer returns the length without the terminator; the second call is
        // given one more, so the terminator lands in the string's own end slot.
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        // A zero length means the query failed; that entry is skipped.
        if (path.empty()) continue;
        DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        paths.push_back(std::move(path));
    }
    return paths;
}

void register_form_class(WNDPROC proc) {
    // The static flag makes registration and common-control initialisation happen once per
    // process; the procedure passed first is the one registered.
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // each form paints its own background brush
    wc.lpszClassName = form_class_name;
    wc.hIcon = LoadIconW(wc.hInstance, L"DEFAULT_ICON");
    RegisterClassExW(&wc);
    registered = true;

    // Loads the common-control classes that the control kinds below use: tab, trackbar, progress
    // bar and combo box.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
}

struct ControlClass {
    const wchar_t* class_name;
    DWORD style;
};

// Labels and transparent labels share a class; they differ only in the WM_CTLCOLORSTATIC handling
// in handle. SS_NOTIFY makes a picture box send STN_CLICKED, which has the same code as
// BN_CLICKED, so handle dispatches its click like a button's.
ControlClass control_class(ControlKind kind) {
    switch (kind) {
    case ControlKind::button: return {L"BUTTON", BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP};
    case ControlKind::label:
    case ControlKind::transparent_label: return {L"STATIC", SS_LEFT};
    case ControlKind::combo_box: return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP};
    case ControlKind::slider: return {TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS | WS_TABSTOP};
    case ControlKind::progress_bar: return {PROGRESS_CLASSW, 0};
    case ControlKind::tab_control: return {WC_TABCONTROLW, WS_CLIPSIBLINGS | WS_CLIPCHILDREN};
    case ControlKind::picture_box: return {L"STATIC", SS_NOTIFY};
    }
    // Reached only for a value outside the enum.
    return {L"STATIC", 0};
}

// A combo box's window height includes its drop-down list; its design height is the closed box.
constexpr int combo_list_height = 240;

}  // namespace

Form::Form() = default;

// Destroying the window runs WM_NCDESTROY through handle, so timers are killed and controls freed
// while this object still exists.
Form::~Form() {
    destroy();
}

void report_unknown_control_names(void (*report)(std::string_view form_title, std::string_view name)) {
    unknown_control_report = report;
}

bool Form::create(std::string_view title, int x, int y, int width, int height, DWORD style, HWND owner,
                  DWORD ex_style) {
    register_form_class(window_proc);
    // The font is made once per Form from the system message font and kept when the window is
    // created again.
    if (!font_) {
        const LOGFONTW message_font = system_message_font();
        font_.reset(CreateFontIndirectW(&message_font));
    }
    fit_font_to(title);
    // this travels as the creation parameter, which window_proc stores at WM_NCCREATE, so messages
    // sent during CreateWindowExW already reach the Form.
    hwnd_ = CreateWindowExW(ex_style, form_class_name, to_utf16(title).c_str(), style, x, y, width, height, owner, nullptr,
                            GetModuleHandleW(nullptr), this);
    return hwnd_ != nullptr;
}

void Form::fit_font_to(std::string_view text) {
    LOGFONTW current{};
    // Before any font exists, as in a call ahead of create, nothing is adjusted.
    if (!font_ || !GetObjectW(font_.get(), sizeof current, &current)) return;
    UniqueFont readable = readable_font(current, text);
    if (!readable) return;
    // Controls already made switch to the new font here; controls still unmade pick it up in make.
    for (const auto& c : controls_)
        if (c->hwnd) SendMessageW(c->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(readable.get()), TRUE);
    font_ = std::move(readable);  // no control holds the one it replaces any more
}

void Form::destroy() {
    // Calling it again does nothing, since hwnd_ is then null.
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

HWND Form::add_control(const ControlSpec& spec, Making making) {
    auto control = std::make_unique<Control>();
    control->name = spec.name;
    control->kind = spec.kind;
    control->page = spec.page;
    // With Making::later the whole spec is stored and the control has no window until
    // make_later_controls, so control() returns null for it meanwhile.
    if (!spec.parent.empty()) control->tab = find(spec.parent);
    if (making == Making::later) {
        control->unmade = spec;
        keep(std::move(control));
        return nullptr;
    }
    // If make fails, the Control is discarded here and never registered.
    if (!make(*control, spec)) return nullptr;
    HWND hwnd = control->hwnd;
    keep(std::move(control));
    return hwnd;
}

bool Form::make(Control& control, const ControlSpec& spec) {
    // A control on a tab is a child of the tab control, not of the form.
    HWND parent = control.tab ? control.tab->hwnd : hwnd_;
    fit_font_to(spec.caption);
    ControlClass cls = control_class(spec.kind);
    DWORD style = WS_CHILD | cls.style;
    // Only controls on the selected page start visible: a control for page 2 made while page 0 is
    // selected stays hidden until show_page.
    bool hidden_page = control.tab && control.page != TabCtrl_GetCurSel(control.tab->hwnd);
    if (!hidden_page) style |= WS_VISIBLE;
    // Example: a combo box designed 24 high is created 264 high, so that its list can drop down.
    int height = spec.kind == ControlKind::combo_box ? spec.height + combo_list_height : spec.height;
    control.hwnd = CreateWindowExW(spec.ex_style, cls.class_name, to_utf16(spec.caption).c_str(), style, spec.x, spec.y,
                                   spec.width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!control.hwnd) return false;
    // FALSE means no redraw, since the control has only just been created.
    SendMessageW(control.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    // Buttons report right clicks, tab controls pass their children's notifications on to the form.
    if (spec.kind == ControlKind::button || spec.kind == ControlKind::tab_control) {
        control.form = this;
        // The subclass keeps a reference to the Control, which stays in controls_ until the form's
        // WM_NCDESTROY.
        control.subclass = std::make_unique<Subclass>(control.hwnd, control);
    }
    // A drop handler set through on_files_dropped before this control existed takes effect here.
    if (control.dropped) DragAcceptFiles(control.hwnd, TRUE);
    return true;
}

void Form::make_later_controls() {
    for (const auto& c : controls_)
        if (c->unmade) make(*c, *std::exchange(c->unmade, std::nullopt));
}

void Form::add_timer(const std::string& name) {
    auto control = std::make_unique<Control>();
    control->name = name;
    control->is_timer = true;
    // The timer does not run until set_timer_period gives it a nonzero period.
    control->timer_id = next_timer_id_++;
    keep(std::move(control));
}

void Form::add_page(std::string_view tab_name, std::string_view caption) {
    Control* tab = find(tab_name);
    if (!tab) return;
    fit_font_to(caption);
    std::wstring text = to_utf16(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    // Pages are appended, so their indexes follow insertion order, the numbering that
    // ControlSpec::page and show_page use.
    TabCtrl_InsertItem(tab->hwnd, TabCtrl_GetItemCount(tab->hwnd), &item);
}

HWND Form::control(std::string_view name) const {
    Control* c = find(name);
    return c ? c->hwnd : nullptr;
}

void Form::keep(std::unique_ptr<Control> control) {
    // emplace does not overwrite: for a duplicate name by_name_ keeps the first control, though
    // both stay in controls_.
    by_name_.emplace(control->name, control.get());
    controls_.push_back(std::move(control));
}

Form::Control* Form::find(std::string_view name) const {
    if (auto it = by_name_.find(name); it != by_name_.end()) return it->second;
    // A miss is reported only once the window exists, so lookups made before create stay silent.
    if (unknown_control_report && hwnd_) {
        wchar_t title[128] = L"";
        GetWindowTextW(hwnd_, title, ARRAYSIZE(title));
        unknown_control_report(to_utf8(title), name);
    }
    return nullptr;
}

void Form::for_each_control(const std::function<void(const ControlInfo&)>& visit) const {
    for (const auto& c : controls_) visit({c->name, c->kind, c->hwnd});
}

void Form::set_background_brush(HBRUSH brush) {
    // Null restores the button-face colour; the invalidation makes WM_ERASEBKGND repaint with the
    // new brush.
    background_brush_ = brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

Form::Control* Form::find(HWND hwnd) const {
    // A null handle matches nothing, so timer entries, which have no window, are never returned.
    if (!hwnd) return nullptr;
    for (const auto& c : controls_)
        if (c->hwnd == hwnd) return c.get();
    return nullptr;
}

void Form::set_caption(std::string_view name, std::string_view text) {
    // An empty name means the form's own title; for a control not yet made, only the stored spec's
    // caption changes, and make uses it.
    Control* c = name.empty() ? nullptr : find(name);
    if (c && c->unmade) {
        c->unmade->caption = text;
        return;
    }
    HWND h = name.empty() ? hwnd_ : c ? c->hwnd : nullptr;
    if (!h) return;
    fit_font_to(text);
    SetWindowTextW(h, to_utf16(text).c_str());
    // A transparent label paints no background: the parent repaints under it, or the old text stays.
    if (c && c->kind == ControlKind::transparent_label) {
        RECT r;
        GetWindowRect(h, &r);
        HWND parent = GetParent(h);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
        RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

std::string Form::caption(std::string_view name) const {
    Control* c = name.empty() ? nullptr : find(name);
    if (c && c->unmade) return c->unmade->caption;
    HWND h = name.empty() ? hwnd_ : c ? c->hwnd : nullptr;
    if (!h) return {};
    // The buffer holds the length plus the terminator, then shrinks to the count that
    // GetWindowTextW actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
    return to_utf8(text);
}

int Form::value(std::string_view name) const {
    Control* c = find(name);
    // Unknown and unmade controls and kinds without a value all give 0, which callers cannot tell
    // from a real 0; a combo box with nothing selected gives CB_ERR, which is -1.
    if (!c || !c->hwnd) return 0;
    switch (c->kind) {
    case ControlKind::slider: return static_cast<int>(SendMessageW(c->hwnd, TBM_GETPOS, 0, 0));
    case ControlKind::progress_bar: return static_cast<int>(SendMessageW(c->hwnd, PBM_GETPOS, 0, 0));
    case ControlKind::combo_box: return static_cast<int>(SendMessageW(c->hwnd, CB_GETCURSEL, 0, 0));
    case ControlKind::tab_control: return TabCtrl_GetCurSel(c->hwnd);
    default: return 0;
    }
}

void Form::set_value(std::string_view name, int value) {
    Control* c = find(name);
    if (!c || !c->hwnd) return;
    switch (c->kind) {
    case ControlKind::slider: SendMessageW(c->hwnd, TBM_SETPOS, TRUE, value); break;
    case ControlKind::progress_bar: SendMessageW(c->hwnd, PBM_SETPOS, static_cast<WPARAM>(value), 0); break;
    case ControlKind::combo_box: SendMessageW(c->hwnd, CB_SETCURSEL, static_cast<WPARAM>(value), 0); break;
    case ControlKind::tab_control:
        // Out-of-range indexes are ignored. TabCtrl_SetCurSel sends no TCN_SELCHANGE, so the page
        // is shown here directly and the change handler does not run.
        if (value >= 0 && value < TabCtrl_GetItemCount(c->hwnd)) {
            TabCtrl_SetCurSel(c->hwnd, value);
            show_page(*c, value);
        }
        break;
    default: break;
    }
}

void Form::set_range(std::string_view name, int minimum, int maximum) {
    Control* c = find(name);
    if (!c || !c->hwnd) return;
    // The trackbar's limits are packed into 16 bits each; the progress bar takes full 32-bit
    // limits.
    if (c->kind == ControlKind::slider) SendMessageW(c->hwnd, TBM_SETRANGE, TRUE, MAKELPARAM(minimum, maximum));
    if (c->kind == ControlKind::progress_bar) SendMessageW(c->hwnd, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
}

int Form::maximum(std::string_view name) const {
    Control* c = find(name);
    if (!c || !c->hwnd) return 0;
    if (c->kind == ControlKind::slider) return static_cast<int>(SendMessageW(c->hwnd, TBM_GETRANGEMAX, 0, 0));
    // FALSE asks for the upper limit.
    if (c->kind == ControlKind::progress_bar) return static_cast<int>(SendMessageW(c->hwnd, PBM_GETRANGE, FALSE, 0));
    return 0;
}

void Form::add_item(std::string_view name, std::string_view text, LPARAM item_value) {
    HWND h = control(name);
    if (!h) return;
    fit_font_to(text);
    // CB_ADDSTRING returns the new item's index or a negative error; item_value is attached only
    // on success.
    LRESULT index = SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_utf16(text).c_str()));
    if (index >= 0) SendMessageW(h, CB_SETITEMDATA, static_cast<WPARAM>(index), item_value);
}

int Form::item_count(std::string_view name) const {
    HWND h = control(name);
    return h ? static_cast<int>(SendMessageW(h, CB_GETCOUNT, 0, 0)) : 0;
}

LPARAM Form::item_value(std::string_view name, int index) const {
    HWND h = control(name);
    return h ? static_cast<LPARAM>(SendMessageW(h, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)) : 0;
}

void Form::set_timer_period(std::string_view name, UINT milliseconds) {
    Control* c = find(name);
    if (!c || !c->is_timer) return;
    c->timer_period = milliseconds;
    // A period of 0 stops the timer; SetTimer with an id already running replaces its period.
    if (milliseconds == 0)
        KillTimer(hwnd_, c->timer_id);
    else
        SetTimer(hwnd_, c->timer_id, milliseconds, nullptr);
}

UINT Form::timer_period(std::string_view name) const {
    Control* c = find(name);
    return c ? c->timer_period : 0;
}

// Each on_* call replaces any earlier handler of that control; an unknown name is reported by find
// and otherwise ignored.
void Form::on_click(std::string_view name, Handler handler) {
    if (Control* c = find(name)) c->click = std::move(handler);
}
void Form::on_right_click(std::string_view name, PointHandler handler) {
    if (Control* c = find(name)) c->right_click = std::move(handler);
}
void Form::on_press(std::string_view name, Handler down, Handler up) {
    if (Control* c = find(name)) {
        c->press_down = std::move(down);
        c->press_up = std::move(up);
    }
}
void Form::on_files_dropped(std::string_view name, DropHandler handler) {
    Control* c = find(name);
    if (!c) return;
    c->dropped = std::move(handler);
    // A control not yet made has dropping enabled by make once it exists.
    if (c->hwnd) DragAcceptFiles(c->hwnd, TRUE);
}
void Form::on_change(std::string_view name, Handler handler) {
    if (Control* c = find(name)) c->change = std::move(handler);
}
void Form::on_timer(std::string_view name, Handler handler) {
    if (Control* c = find(name)) c->tick = std::move(handler);
}
void Form::on_feedback(std::string_view name, FeedbackHandler handler) {
    if (Control* c = find(name)) c->feedback = std::move(handler);
}
void Form::raise_feedback(std::string_view name, int argument) {
    Control* c = find(name);
    if (c && c->feedback) c->feedback(argument);
}
// Handlers add up per message; handle calls the newest first.
void Form::on_message(UINT message, MessageHandler handler) { message_handlers_[message].push_back(std::move(handler)); }
void Form::on_key_press(KeyHandler handler) { key_press_ = std::move(handler); }
// The watcher only observes key-downs, and it is called even when no key-press handler is set.
void Form::watch_keys(KeyHandler handler) { key_watch_ = std::move(handler); }

namespace {

int held_modifiers() {
    int modifiers = 0;
    // Bit flags: 1 Ctrl, 2 Shift, 4 Alt, each from the sign bit of GetKeyState; Ctrl+Shift gives
    // 3.
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= 1;
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= 2;
    if (GetKeyState(VK_MENU) < 0) modifiers |= 4;
    return modifiers;
}

}  // namespace

// Key presses go to the key handler; the rest of the keyboard traffic is swallowed, so that Space
// does not push a focused button, and Alt or F10 do not open the system menu.
bool Form::handle_key(UINT message, WPARAM wparam) {
    if (key_watch_ && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) key_watch_(static_cast<int>(wparam), held_modifiers());
    // Without a key-press handler nothing is swallowed, and keys take their default course.
    if (!key_press_) return false;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: key_press_(static_cast<int>(wparam), held_modifiers()); return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR: return true;
    default: return false;
    }
}

void Form::show_page(Control& tab, int page) {
    // Each control shown or hidden on a visible tab control repaints the tab's area under it (a few
    // window-server round trips apiece under Wine): with the tab's redrawing off meanwhile, the
    // whole tab, its strip and the page shown are repainted once afterwards instead.
    const bool visible = (GetWindowLongPtrW(tab.hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    // The default procedure's redraw switch: the tab control's own only stops its own drawing.
    if (visible) DefWindowProcW(tab.hwnd, WM_SETREDRAW, FALSE, 0);
    for (const auto& c : controls_)
        if (c->tab == &tab) ShowWindow(c->hwnd, c->page == page ? SW_SHOWNA : SW_HIDE);
    // For a hidden tab, redrawing was never switched off, so there is nothing to restore.
    if (!visible) return;
    DefWindowProcW(tab.hwnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(tab.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT CALLBACK Form::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Messages before WM_NCCREATE find no Form in the user data and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<Form*>(create->lpCreateParams)->hwnd_ = hwnd;
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, message, wparam, lparam);
    LRESULT result = 0;
    // An exception must not unwind through the system's frames: the message is then left unhandled.
    try {
        result = form->handle(message, wparam, lparam);
    } catch (...) {
        result = DefWindowProcW(hwnd, message, wparam, lparam);
    }
    // Clearing the user data and hwnd_ keeps any later message from reaching this Form, and lets
    // create run again.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        form->hwnd_ = nullptr;
    }
    return result;
}

// Order of handling: registered handlers (the first to return true wins), then keys, then the
// built-in cases, then DefWindowProcW.
LRESULT Form::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (auto it = message_handlers_.find(message); it != message_handlers_.end()) {
        // Handlers added while the chain runs join it at the next message.
        const std::deque<MessageHandler>& chain = it->second;
        for (size_t i = chain.size(); i-- > 0;) {
            LRESULT result = 0;
            if (chain[i](wparam, lparam, &result)) return result;
        }
    }
    if (handle_key(message, wparam)) return 0;
    switch (message) {
    case WM_COMMAND:
        // Only clicks are dispatched; other WM_COMMAND codes go to the default procedure.
        if (HIWORD(wparam) == BN_CLICKED) {
            Control* c = find(reinterpret_cast<HWND>(lparam));
            if (c && c->click) c->click();
            return 0;
        }
        break;
    case WM_HSCROLL:
        // The message is consumed whether or not a change handler is set.
        if (Control* c = find(reinterpret_cast<HWND>(lparam)); c && c->change) c->change();
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        Control* c = find(header->hwndFrom);
        if (c && c->kind == ControlKind::tab_control && header->code == TCN_SELCHANGE) {
            // The new page is shown before the change handler runs, so the handler finds it
            // already in front.
            show_page(*c, TabCtrl_GetCurSel(c->hwnd));
            if (c->change) c->change();
        }
        return 0;
    }
    case WM_TIMER:
        // An id that matches no timer control falls through to DefWindowProcW.
        for (const auto& c : controls_)
            if (c->is_timer && c->timer_id == wparam) {
                if (c->tick) c->tick();
                return 0;
            }
        break;
    case WM_CTLCOLORSTATIC:
        if (Control* c = find(reinterpret_cast<HWND>(lparam)); c && c->kind == ControlKind::transparent_label) {
            // The label shows the form's own background; a hollow brush would leave whatever was
            // on screen under it, since the form clips its children.
            SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(background_brush_);
        }
        break;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd_, &client);
        FillRect(reinterpret_cast<HDC>(wparam), &client, background_brush_);
        // A nonzero result tells the system that the background is erased.
        return 1;
    }
    case WM_NCDESTROY:
        // The window's controls go with it; a form created again starts with none.
        for (const auto& c : controls_)
            if (c->is_timer) KillTimer(hwnd_, c->timer_id);
        by_name_.clear();
        controls_.clear();
        next_timer_id_ = first_timer_id;
        break;
    default: break;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

// Runs for the subclassed buttons and tab controls; every path that does not return early ends in
// the original window procedure.
LRESULT Form::handle_control(Control& control, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND hwnd = control.hwnd;
    switch (message) {
    case WM_RBUTTONDOWN:
        if (control.right_click) {
            // Client coordinates are signed 16-bit values; the handler receives screen
            // coordinates.
            POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
            ClientToScreen(hwnd, &at);
            control.right_click(at);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        // pressed lets each down be reported once until its release; by not returning here, the
        // button still handles the press itself.
        if (control.press_down && !control.pressed) {
            control.pressed = true;
            control.press_down();
        }
        break;
    case WM_LBUTTONUP:
    // Losing capture or a cancel mode also counts as the release, so press_up follows every
    // press_down even when the press is interrupted.
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        if (control.pressed) {
            control.pressed = false;
            // The button's own handling first: its click comes before the release.
            LRESULT result = Subclass::pass_on(hwnd, message, wparam, lparam);
            if (control.press_up) control.press_up();
            return result;
        }
        break;
    case WM_DROPFILES:
        if (control.dropped) {
            auto drop = reinterpret_cast<HDROP>(wparam);
            std::vector<std::wstring> paths = dropped_paths(drop);
            // The paths are copied out before DragFinish frees the drop, so the handler never sees
            // the handle.
            DragFinish(drop);
            control.dropped(std::move(paths));
            return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        // Keys typed into a focused control follow the same routing as the form's own keys.
        if (handle_key(message, wparam)) return 0;
        break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // Controls standing on a tab control report to the tab; the form, and whatever watches the
        // form's messages (a skin painting them), handles them.
        if (control.kind == ControlKind::tab_control) return SendMessageW(hwnd_, message, wparam, lparam);
        break;
    default: break;
    }
    return Subclass::pass_on(hwnd, message, wparam, lparam);
}
