#pragma once
// Owners for GDI objects, icons, device contexts and menus. Each counts itself among the live objects, so a
// test can show that painting leaves nothing behind.
#include <windows.h>

#include <utility>

#include "core/platform/unique_handle.h"

template <typename GdiHandle>
struct GdiObjectTraits {
    using Handle = GdiHandle;
    static constexpr LiveKind live_kind = LiveKind::gdi_object;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DeleteObject(h); }
};
using UniqueFont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueBitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using UniqueRegion = UniqueHandle<GdiObjectTraits<HRGN>>;

// An icon made by LoadImage or CreateIconIndirect (not a shared one: DestroyIcon ends it).
struct IconTraits {
    using Handle = HICON;
    static constexpr LiveKind live_kind = LiveKind::gdi_object;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DestroyIcon(h); }
};
using UniqueIcon = UniqueHandle<IconTraits>;

// A DC from CreateCompatibleDC.
struct MemoryDcTraits {
    using Handle = HDC;
    static constexpr LiveKind live_kind = LiveKind::device_context;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DeleteDC(h); }
};
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;

struct MenuTraits {
    using Handle = HMENU;
    static constexpr LiveKind live_kind = LiveKind::menu;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DestroyMenu(h); }
};
using UniqueMenu = UniqueHandle<MenuTraits>;

// The flags of GetDCEx, for a window DC other than GetDC's.
struct DcFlags {
    DWORD flags;
};

// A window's DC from GetDC (or GetWindowDC, or GetDCEx), given back with ReleaseDC.

class WindowDc {
public:
    explicit WindowDc(HWND hwnd, bool whole_window = false)
        : hwnd_(hwnd), dc_(whole_window ? GetWindowDC(hwnd) : GetDC(hwnd)) {
        if (dc_) live_objects::created(LiveKind::device_context);
    }
    WindowDc(HWND hwnd, DcFlags flags) : hwnd_(hwnd), dc_(GetDCEx(hwnd, nullptr, flags.flags)) {
        if (dc_) live_objects::created(LiveKind::device_context);
    }
    ~WindowDc() {
        if (dc_) {
            ReleaseDC(hwnd_, dc_);
            live_objects::destroyed(LiveKind::device_context);
        }
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND hwnd_;
    HDC dc_;
};

// BeginPaint ... EndPaint for one WM_PAINT; EndPaint runs on every way out.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}
    ~PaintScope() { EndPaint(hwnd_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }
    const RECT& dirty() const { return paint_.rcPaint; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Selects an object into a DC and puts the old one back when the scope ends.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    ~SelectScope() {
        if (old_) SelectObject(dc_, old_);
    }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};
