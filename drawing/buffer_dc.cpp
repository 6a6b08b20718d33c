/*
 * Builds 32-bit DIB sections and keeps a memory DC around one of them. select records the DC's
 * first bitmap so reset can put it back before the owned bitmap and the DC are deleted; a bitmap
 * still selected into a DC cannot be deleted.
 */
#include "drawing/buffer_dc.h"

#include <utility>

UniqueBitmap make_argb_bitmap(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    return UniqueBitmap(bitmap);
}

void BufferDc::create() {
    if (!dc_) dc_.reset(CreateCompatibleDC(nullptr));
}

void BufferDc::select(UniqueBitmap bitmap) {
    if (!dc_ || !bitmap) return;
    HGDIOBJ out = SelectObject(dc_.get(), bitmap.get());
    // Only the first SelectObject returns the DC's own bitmap; later calls return the previously
    // selected owned one.
    if (!original_) original_ = out;
    bitmap_ = std::move(bitmap);  // the replaced bitmap, no longer selected, is deleted here
}

void BufferDc::reset() {
    if (dc_ && original_) SelectObject(dc_.get(), original_);
    original_ = nullptr;
    bitmap_.reset();
    dc_.reset();
}
