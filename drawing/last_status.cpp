#include "drawing/gdiplus_api.h"

namespace drawing {
namespace {

// A plain global: the layer is used from the user-interface thread only.
gp::Status status_of_last_call = gp::Ok;

}  // namespace

gp::Status last_status() { return status_of_last_call; }

bool record_status(gp::Status status) {
    status_of_last_call = status;
    return status == gp::Ok;
}

}  // namespace drawing
