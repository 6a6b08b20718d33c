#pragma once
// The owner every drawing object is made of: one native GDI+ handle, deleted with its kind's delete
// function, counted among the live objects, and a use of GDI+ that keeps it started meanwhile.
#include "core/platform/unique_handle.h"
#include "drawing/gdiplus_api.h"
#include "drawing/gdiplus_session.h"

namespace drawing {

template <typename Native, auto delete_native>
struct GdiplusTraits {
    using Handle = Native*;
    static constexpr LiveKind live_kind = LiveKind::gdiplus_object;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { delete_native(h); }
};

template <typename Native, auto delete_native>
class GdiplusObject {
public:
    GdiplusObject() = default;
    GdiplusObject(GdiplusObject&&) noexcept = default;
    GdiplusObject& operator=(GdiplusObject&&) noexcept = default;

    Native* handle() const { return handle_.get(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

protected:
    ~GdiplusObject() = default;

    // Records a create call's status and takes the handle it made, replacing any held one. Called
    // after the create call, never with it as an argument: arguments are evaluated in no fixed order.
    bool take(gp::Status status, Native* native) {
        const bool ok = record_status(status);
        handle_.reset(ok ? native : nullptr);
        return ok;
    }

private:
    GdiplusUse use_;  // declared first: GDI+ stays started until the handle is gone
    UniqueHandle<GdiplusTraits<Native, delete_native>> handle_;
};

}  // namespace drawing
