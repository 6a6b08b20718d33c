/*
 * Keeps one process-wide list of listeners and calls each of them, in the order they were added,
 * whenever a board change is announced.
 */
#include "board/board_events.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& listeners() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void on_board_changed(std::function<void()> listener) { listeners().push_back(std::move(listener)); }

void notify_board_changed() {
    for (const auto& listener : listeners()) listener();
}
