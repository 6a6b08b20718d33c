#pragma once
// A memory DC that holds one 32-bit bitmap of its own: the back buffer of a skinned window, its
// caption and status caches, and the snapshots behind skinned controls. The bitmap the DC was made
// with is put back before the DC and its bitmap go.
#include <windows.h>

#include "core/platform/gdi_owners.h"

// A top-down 32-bit bitmap, all pixels transparent black; none for a size that is not positive.
UniqueBitmap make_argb_bitmap(int width, int height);

class BufferDc {
public:
    BufferDc() = default;
    ~BufferDc() { reset(); }
    BufferDc(const BufferDc&) = delete;
    BufferDc& operator=(const BufferDc&) = delete;

    // Makes the DC (CreateCompatibleDC(NULL)) when there is none.
    void create();
    // Selects a new bitmap and deletes the one it replaces (never the DC's first one).
    void select(UniqueBitmap bitmap);
    // Puts the first bitmap back, deletes the own one and the DC.
    void reset();

    HDC dc() const { return dc_.get(); }
    HBITMAP bitmap() const { return bitmap_.get(); }
    HGDIOBJ original_bitmap() const { return original_; }
    explicit operator bool() const { return static_cast<bool>(dc_); }

private:
    UniqueMemoryDc dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ original_ = nullptr;
};
