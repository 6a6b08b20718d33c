#pragma once
// The skin as the program starts it, for benches that measure its parts: the control skins
// installed, the carried background stretched over the window, controls over the skinned background
// unveiled (list alpha 0).
#include <vector>

#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "skin/controls/control_pass.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

inline void start_program_skin(SkinEngine& engine) {
    skin_start();
    control_skins::install_control_skins();
    const auto background = carried_file(IDR_BACKGROUND_JPEG);
    ThemeOptions theme;
    theme.picture.assign(background.begin(), background.end());
    theme.picture_mode = picture_stretched;
    engine.set_theme(theme);
    engine.set_control_options(true, 0);
}
