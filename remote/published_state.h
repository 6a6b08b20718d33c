#pragma once
// What the remote control answers about the board, handed from the main window's thread (which alone
// may look at the board) to the server's thread: the state and the slots, as the JSON the API sends,
// each with a version that grows at every change. Both threads may call everything here.
#include <cstdint>
#include <string>

struct PublishedText {
    std::string json;
    uint64_t version = 0;  // 0: nothing published yet
};

// The window's thread publishes (an unchanged text keeps its version) ...
void publish_state(std::string json);
void publish_slots(std::string json);
// ... and the server's thread reads.
PublishedText published_state();
PublishedText published_slots();
