/*
 * Runs each family's registration step over a parent's children in a fixed order. It also stores
 * this module's entry points in the skin state's hook fields, where the window skin reaches them.
 */
#include "skin/controls/control_pass.h"

#include "skin/controls/buttons.h"
#include "skin/controls/combo_box.h"
#include "skin/controls/container.h"
#include "skin/controls/edit_box.h"
#include "skin/controls/headers.h"
#include "skin/controls/list_controls.h"
#include "skin/controls/progress.h"
#include "skin/controls/statics.h"
#include "skin/controls/toolbars.h"
#include "skin/controls/trackbar.h"
#include "skin/controls/updowns.h"
#include "skin/window/skin_state.h"
#include "skin/window/window_skin.h"

namespace control_skins {

void run_control_pass(int window_index, HWND parent) {
    // Push buttons are recorded before check boxes and radio buttons, and edits, combos and the
    // other families follow in this order.
    skin_push_buttons(window_index, parent);
    skin_check_radio(window_index, parent);
    skin_edits_combos(window_index, parent);
    skin_trackbars(window_index, parent);
    skin_progress_bars(window_index, parent);
    skin_list_controls(window_index, parent);
    skin_updowns(window_index, parent);
    skin_headers(window_index, parent);
    // The labels of the window and its containers draw their text with a halo too.
    skin_statics(window_index, parent);
}

void install_control_skins() {
    SkinState& state = skin_state();
    state.control_pass = run_control_pass;
    state.draw_owner_button = draw_owner_button;
    state.skin_container = [](HWND container, const ContainerOptions& options) { skin_container(container, options); };
    state.tint_container = tint_container;
    state.skin_picture_button = skin_picture_button;
    // A toolbar with no skinned ancestor window is not skinned, and the hook returns null for it.
    state.skin_toolbar = [](HWND toolbar, const ToolbarOptions& options) -> HWND {
        const int window_index = find_skinned_ancestor(toolbar);
        return window_index ? skin_toolbar(window_index, toolbar, options) : nullptr;
    };
    state.set_container_tint_alpha = set_container_tint_alpha;
}

}  // namespace control_skins
