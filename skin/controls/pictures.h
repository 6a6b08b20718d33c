#pragma once
// The small pictures the control skins carry (check boxes, the combo box's arrow), decoded once.
#include "drawing/image.h"

namespace control_skins {

// The carried picture `id`, decoded on first use and kept for the life of the process.
const drawing::Image& carried_picture(int id);

}  // namespace control_skins
