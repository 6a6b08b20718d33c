#pragma once
// GDI+ is started by the first object that needs it and shut down once the process is ending and the
// last object is gone, so no GDI+ handle ever outlives GdiplusShutdown. Every drawing object holds a
// GdiplusUse; a program may hold one too to keep GDI+ up between paints.
namespace drawing {

class GdiplusUse {
public:
    GdiplusUse();
    ~GdiplusUse();
    GdiplusUse(const GdiplusUse&);
    GdiplusUse& operator=(const GdiplusUse&) { return *this; }

    // True when GdiplusStartup succeeded.
    static bool started();
};

}  // namespace drawing
