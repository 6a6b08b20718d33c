/*
 * Skins a second window in the capture skin: the carried background picture becomes its theme,
 * then the window is attached; without a capture skin, nothing happens.
 */
#include "board/second_window_skin.h"

#include "board/program.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "skin/window/skin_engine.h"

void skin_second_window(HWND window) {
    SkinEngine* skin = program().capture_skin;
    if (!skin) return;
    ThemeOptions theme;
    const auto background = carried_file(IDR_BACKGROUND_JPEG);
    theme.picture.assign(background.begin(), background.end());
    skin->set_theme(theme);
    skin->attach_window(window);
}
