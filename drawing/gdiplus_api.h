#pragma once
// The GDI+ flat API as MinGW-w64 declares it, and the status every drawing-layer call records.
// <gdiplus.h> puts the flat functions into Gdiplus::DllExports; the layer calls only those.
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

namespace gp = Gdiplus;
namespace gpflat = Gdiplus::DllExports;

// GDI+ colours: 0xAARRGGBB.
using Argb = gp::ARGB;

namespace drawing {

// Status of the last GDI+ call made by any object of the layer (Ok = 0).
gp::Status last_status();

// Records a call's status; true when it is Ok.
bool record_status(gp::Status status);

}  // namespace drawing
